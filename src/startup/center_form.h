#pragma once

class QWidget;

// Places a window in the middle of its screen, its size unchanged.
void CenterForm(QWidget *window);
