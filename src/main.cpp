#include "editor/tool_bar_form.h"
#include "messages/message_pool.h"
#include "messages/screen_translation.h"
#include "startup/startup.h"
#include "toolbars/default_data.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

// Start-up: place the settings and the data, read the active toolbar, show
// the editor (its load sequence runs as it is built), translate its texts
// when a message pool was found, and run its events until it is closed.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("PALIX"));

    StartupValues values;
    ToolbarArrays arrays;
    if (!ReadStartupValues(values)) {
        // No data folder means no message pool either: the lookup gives the
        // English text, as for every other message without a pool.
        QMessageBox::critical(nullptr, QStringLiteral("PALIX"),
                              GetMessageText(values, QStringLiteral("TBMX00904"),
                                             QStringLiteral("No data folder can be found: neither XDG_DATA_HOME "
                                                            "nor HOME names an absolute folder.")));
        return 1;
    }
    // A new data folder gets the sample toolbar; a failure only means the
    // editor starts without it.
    InstallDefaultData(values);
    LoadActiveToolbar(values, arrays, -1);

    ToolBarForm form(values, arrays);
    form.show();
    if (values.MessagePoolFound)
        TranslateEditor(&form, values);
#ifdef PALIX_EXIT_WHEN_SHOWN
    // Start-up timing build: leave as soon as the window has been shown.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
#endif
    return QApplication::exec();
}
