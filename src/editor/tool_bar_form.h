#pragma once

#include "startup/startup_values.h"
#include "toolbars/toolbar_arrays.h"

#include <QWidget>

// The editor window.
class ToolBarForm : public QWidget
{
    Q_OBJECT
public:
    ToolBarForm(StartupValues &values, ToolbarArrays &arrays, QWidget *parent = nullptr);

private:
    StartupValues &m_values;
    ToolbarArrays &m_arrays;
};
