#include "editor/tool_bar_form.h"

ToolBarForm::ToolBarForm(StartupValues &values, ToolbarArrays &arrays, QWidget *parent)
    : QWidget(parent), m_values(values), m_arrays(arrays)
{
    setObjectName(QStringLiteral("ToolBarForm"));
    setWindowTitle(QStringLiteral("Configure Toolbars"));
    resize(676, 511); // 10140 x 7665 twips
}
