// The smallest Qt window program: shows a window of the editor's size and
// quits as soon as its first paint has been drawn. The baseline for the
// editor's start-up time, which stops at the same point.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class QuitAfterFirstPaint : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Configure Toolbars"));
    window.setFixedSize(676, 511);
    QuitAfterFirstPaint quit;
    window.installEventFilter(&quit);
    window.show();
    QTimer::singleShot(10000, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
