// The smallest Qt window program: shows a window of the editor's size and
// quits as soon as it is shown. The baseline for the editor's start-up time.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Configure Toolbars"));
    window.setFixedSize(676, 511);
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
