#include "editor/tool_bar_form.h"
#include "startup/startup.h"

#include <QApplication>
#include <QMessageBox>

// Start-up: place the settings and the data, read the active toolbar, show
// the editor and run its events until it is closed.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("PALIX"));

    StartupValues values;
    ToolbarArrays arrays;
    if (!ReadStartupValues(values)) {
        QMessageBox::critical(nullptr, QStringLiteral("PALIX"),
                              QStringLiteral("No data folder can be found: neither XDG_DATA_HOME "
                                             "nor HOME names an absolute folder."));
        return 1;
    }
    LoadActiveToolbar(values, arrays, -1);

    ToolBarForm form(values, arrays);
    form.show();
    return QApplication::exec();
}
