#include "platform/default_application.h"

#include "test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::EnvironmentGuard;
using testsupport::writeBytes;

namespace {

// A runnable entry: Exec names the id, so the result shows which entry won.
QByteArray entry(const QByteArray &exec, const QByteArray &extra = {})
{
    return "[Desktop Entry]\nType=Application\nName=Painter\nExec=" + exec + "\n" + extra;
}

} // namespace

class TestDefaultApplication : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    std::vector<std::unique_ptr<EnvironmentGuard>> m_env;

private slots:
    // Every XDG folder inside the test's own folder: "config", "sysconfig",
    // "data" and "sysdata" (two system data folders: sysdata, sysdata2).
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        const auto set = [this](const char *name, const QString &value) {
            m_env.push_back(std::make_unique<EnvironmentGuard>(name, value.toUtf8()));
        };
        set("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("config")));
        set("XDG_CONFIG_DIRS", m_dir->filePath(QStringLiteral("sysconfig")));
        set("XDG_DATA_HOME", m_dir->filePath(QStringLiteral("data")));
        set("XDG_DATA_DIRS", m_dir->filePath(QStringLiteral("sysdata")) + u':' + m_dir->filePath(QStringLiteral("sysdata2")));
        set("XDG_CURRENT_DESKTOP", QStringLiteral("X-Test:KDE"));
    }
    void cleanup()
    {
        m_env.clear();
        m_dir.reset();
    }

    // Which entry is the default for image/bmp, given the files (path
    // relative to the test folder, then content, in pairs). The expected
    // program is the entry's Exec; empty when none is usable.
    void chooses_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("expected");

        const QString a = QStringLiteral("sysdata/applications/a.desktop");
        const QString b = QStringLiteral("sysdata/applications/b.desktop");
        const QString c = QStringLiteral("sysdata/applications/c.desktop");
        const QStringList abc{a, entry("a %f"), b, entry("b %f"), c, entry("c %f")};

        QTest::newRow("default in the user's list")
            << abc + QStringList{"config/mimeapps.list", "[Default Applications]\nimage/bmp=b.desktop;\n"} << "b";
        QTest::newRow("type compared without case")
            << abc + QStringList{"config/mimeapps.list", "[Default Applications]\nImage/BMP=b.desktop\n"} << "b";
        QTest::newRow("missing default: next one in the list")
            << abc + QStringList{"config/mimeapps.list", "[Default Applications]\nimage/bmp=gone.desktop;c.desktop;\n"}
            << "c";
        QTest::newRow("desktop list before the plain one")
            << abc
                   + QStringList{"config/mimeapps.list", "[Default Applications]\nimage/bmp=a.desktop\n",
                                 "config/kde-mimeapps.list", "[Default Applications]\nimage/bmp=b.desktop\n"}
            << "b";
        QTest::newRow("every current desktop is asked, in order")
            << abc
                   + QStringList{"config/x-test-mimeapps.list", "[Default Applications]\nimage/bmp=c.desktop\n",
                                 "config/kde-mimeapps.list", "[Default Applications]\nimage/bmp=b.desktop\n"}
            << "c";
        QTest::newRow("user's plain list before the system's desktop list")
            << abc
                   + QStringList{"config/mimeapps.list", "[Default Applications]\nimage/bmp=a.desktop\n",
                                 "sysconfig/kde-mimeapps.list", "[Default Applications]\nimage/bmp=b.desktop\n"}
            << "a";
        QTest::newRow("config folders before data folders")
            << abc
                   + QStringList{"sysconfig/mimeapps.list", "[Default Applications]\nimage/bmp=a.desktop\n",
                                 "data/applications/mimeapps.list", "[Default Applications]\nimage/bmp=b.desktop\n"}
            << "a";
        QTest::newRow("defaults of any list before added associations")
            << abc
                   + QStringList{"config/mimeapps.list", "[Added Associations]\nimage/bmp=a.desktop\n",
                                 "sysdata/applications/mimeapps.list", "[Default Applications]\nimage/bmp=c.desktop\n"}
            << "c";
        QTest::newRow("added association")
            << abc + QStringList{"config/mimeapps.list", "[Added Associations]\nimage/bmp=c.desktop;a.desktop;\n"} << "c";
        QTest::newRow("removed association skipped")
            << abc
                   + QStringList{"config/mimeapps.list", "[Removed Associations]\nimage/bmp=a.desktop;\n",
                                 "sysdata/applications/mimeapps.list",
                                 "[Default Applications]\nimage/bmp=a.desktop\n"
                                 "[Added Associations]\nimage/bmp=a.desktop;b.desktop;\n"}
            << "b";
        QTest::newRow("removal does not reach back to a more important list")
            << abc
                   + QStringList{"config/mimeapps.list", "[Added Associations]\nimage/bmp=a.desktop\n",
                                 "sysdata/applications/mimeapps.list", "[Removed Associations]\nimage/bmp=a.desktop\n"}
            << "a";
        QTest::newRow("cache when no list names one")
            << abc + QStringList{"sysdata/applications/mimeinfo.cache", "[MIME Cache]\nimage/bmp=c.desktop;b.desktop;\n"}
            << "c";
        QTest::newRow("cache less removals")
            << abc
                   + QStringList{"sysdata/applications/mimeinfo.cache", "[MIME Cache]\nimage/bmp=a.desktop;b.desktop;\n",
                                 "config/mimeapps.list", "[Removed Associations]\nimage/bmp=a.desktop\n"}
            << "b";
        QTest::newRow("cache of an other type only: nothing")
            << abc + QStringList{"sysdata/applications/mimeinfo.cache", "[MIME Cache]\nimage/png=a.desktop;\n"} << "";
        QTest::newRow("nothing registered") << abc << "";

        const QStringList defaultXThenB{"config/mimeapps.list", "[Default Applications]\nimage/bmp=x.desktop;b.desktop\n"};
        QTest::newRow("hidden entry skipped")
            << abc + defaultXThenB + QStringList{"sysdata/applications/x.desktop", entry("x %f", "Hidden=true\n")}
            << "b";
        QTest::newRow("hidden in the user's folder hides the system's entry")
            << abc + defaultXThenB
                   + QStringList{"data/applications/x.desktop", entry("x %f", "Hidden=true\n"),
                                 "sysdata/applications/x.desktop", entry("x %f")}
            << "b";
        QTest::newRow("user's entry wins over the system's")
            << abc + defaultXThenB
                   + QStringList{"data/applications/x.desktop", entry("mine %f"), "sysdata2/applications/x.desktop",
                                 entry("x %f")}
            << "mine";
        QTest::newRow("second system folder")
            << abc + defaultXThenB + QStringList{"sysdata2/applications/x.desktop", entry("x %f")} << "x";
        QTest::newRow("not an application")
            << abc + defaultXThenB
                   + QStringList{"sysdata/applications/x.desktop", "[Desktop Entry]\nType=Link\nExec=x %f\n"}
            << "b";
        QTest::newRow("no desktop entry group")
            << abc + defaultXThenB + QStringList{"sysdata/applications/x.desktop", "[Other]\nType=Application\nExec=x\n"}
            << "b";
        QTest::newRow("TryExec not found")
            << abc + defaultXThenB
                   + QStringList{"sysdata/applications/x.desktop", entry("x %f", "TryExec=/nonexistent/paint-x\n")}
            << "b";
        QTest::newRow("TryExec found on PATH")
            << abc + defaultXThenB + QStringList{"sysdata/applications/x.desktop", entry("x %f", "TryExec=sh\n")}
            << "x";
        QTest::newRow("Exec cannot be parsed")
            << abc + defaultXThenB + QStringList{"sysdata/applications/x.desktop", entry("\"x %f")} << "b";
        QTest::newRow("no Exec")
            << abc + defaultXThenB
                   + QStringList{"sysdata/applications/x.desktop", "[Desktop Entry]\nType=Application\n"}
            << "b";
        QTest::newRow("dashes in the id are folders")
            << abc
                   + QStringList{"config/mimeapps.list", "[Default Applications]\nimage/bmp=org-kor-paint.desktop\n",
                                 "sysdata/applications/org/kor/paint.desktop", entry("deep %f")}
            << "deep";
    }
    void chooses()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        QCOMPARE(files.size() % 2, 0);
        for (int i = 0; i < files.size(); i += 2)
            QVERIFY(writeBytes(m_dir->filePath(files[i]), files[i + 1].toUtf8()));

        const QString work = QStringLiteral("/data/toolbar/work tool.bmp");
        const std::optional<ApplicationLaunch> launch = DefaultApplicationFor(QStringLiteral("image/bmp"), work);
        if (expected.isEmpty()) {
            QVERIFY2(!launch, qPrintable(launch ? launch->program : QString()));
            return;
        }
        QVERIFY(launch);
        QCOMPARE(launch->program, expected);
        QCOMPARE(launch->arguments, QStringList{work});
        QCOMPARE(launch->name, QStringLiteral("Painter"));
    }

    void launchCarriesIdAndQuotedProgram()
    {
        QVERIFY(writeBytes(m_dir->filePath(QStringLiteral("config/mimeapps.list")),
                           "[Default Applications]\nimage/bmp=org.kor.Paint.desktop\n"));
        QVERIFY(writeBytes(m_dir->filePath(QStringLiteral("sysdata/applications/org.kor.Paint.desktop")),
                           "# a comment\n[Desktop Entry]\nName=Kor Paint\nName[de]=Kor Malen\nType=Application\n"
                           "Icon=kor-paint\nExec=\"/opt/kor paint/bin/paint\" --new-window %U\n"
                           "[Desktop Action Other]\nExec=other\n"));
        const auto launch = DefaultApplicationFor(QStringLiteral("image/bmp"), QStringLiteral("/tmp/w.bmp"));
        QVERIFY(launch);
        QCOMPARE(launch->desktopId, QStringLiteral("org.kor.Paint.desktop"));
        QCOMPARE(launch->name, QStringLiteral("Kor Paint"));
        QCOMPARE(launch->program, QStringLiteral("/opt/kor paint/bin/paint"));
        QCOMPARE(launch->arguments, (QStringList{"--new-window", "/tmp/w.bmp"}));
    }

    // Exec lines as desktop entries write them (the text after "Exec=").
    void execLine_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("expected"); // empty: cannot be parsed
        const QString f = QStringLiteral("/data/work tool.bmp");
        QTest::newRow("file code") << "paint %f" << f << QStringList{"paint", f};
        QTest::newRow("file before other arguments") << "paint %f --after" << f << QStringList{"paint", f, "--after"};
        QTest::newRow("file inside an argument") << "paint --open=%f" << f << QStringList{"paint", "--open=" + f};
        QTest::newRow("list and URL codes") << "paint %F" << f << QStringList{"paint", f};
        QTest::newRow("URL code") << "paint %u" << f << QStringList{"paint", f};
        QTest::newRow("no file code: file at the end") << "paint --edit" << f << QStringList{"paint", "--edit", f};
        QTest::newRow("quoted program with blanks")
            << "\"/opt/my paint/paint\" %f" << f << QStringList{"/opt/my paint/paint", f};
        QTest::newRow("blanks between arguments") << "  paint   -a\t%f  " << f << QStringList{"paint", "-a", f};
        QTest::newRow("escaped quote inside quotes")
            << "paint \"say \\\"hi\\\"\" %f" << f << QStringList{"paint", "say \"hi\"", f};
        QTest::newRow("dollar and backquote inside quotes")
            << "paint \"\\$HOME \\`x\\`\" %f" << f << QStringList{"paint", "$HOME `x`", f};
        QTest::newRow("backslash inside quotes takes four")
            << "paint \"a\\\\\\\\b\" %f" << f << QStringList{"paint", "a\\b", f};
        QTest::newRow("empty quoted argument") << "paint \"\" %f" << f << QStringList{"paint", "", f};
        QTest::newRow("quoted part of an argument")
            << "paint --title=\"my tool\" %f" << f << QStringList{"paint", "--title=my tool", f};
        QTest::newRow("single quotes") << "sh -c 'paint \"$1\"' sh %f" << f
                                       << QStringList{"sh", "-c", "paint \"$1\"", "sh", f};
        QTest::newRow("string escape \\s separates") << "paint\\s-a %f" << f << QStringList{"paint", "-a", f};
        QTest::newRow("percent literal") << "paint --zoom=100%% %f" << f << QStringList{"paint", "--zoom=100%", f};
        QTest::newRow("percent alone") << "paint %% %f" << f << QStringList{"paint", "%", f};
        QTest::newRow("percent code in quotes is still a code")
            << "paint \"%f\"" << f << QStringList{"paint", f};
        QTest::newRow("deprecated codes dropped")
            << "paint %d %D %n %N %v %m %f" << f << QStringList{"paint", f};
        QTest::newRow("icon, name, entry") << "paint %i %c %k %f" << f
                                           << QStringList{"paint", "--icon", "kor-paint", "Kor Paint",
                                                          "/apps/paint.desktop", f};
        QTest::newRow("only one file") << "paint %f %F" << f << QStringList{"paint", f};
        QTest::newRow("file with quotes and percent")
            << "paint %f" << "/d/it's \"100%\" $x.bmp" << QStringList{"paint", "/d/it's \"100%\" $x.bmp"};
        QTest::newRow("open quote") << "paint \"%f" << f << QStringList{};
        QTest::newRow("open single quote") << "paint '%f" << f << QStringList{};
        QTest::newRow("unknown code") << "paint %x %f" << f << QStringList{};
        QTest::newRow("lone percent at the end") << "paint 100%" << f << QStringList{};
        QTest::newRow("empty") << "" << f << QStringList{};
        QTest::newRow("blanks only") << "   " << f << QStringList{};
    }
    void execLine()
    {
        QFETCH(QString, exec);
        QFETCH(QString, file);
        QFETCH(QStringList, expected);
        const std::optional<QStringList> line = ExpandDesktopExec(exec, file, QStringLiteral("kor-paint"),
                                                                  QStringLiteral("Kor Paint"),
                                                                  QStringLiteral("/apps/paint.desktop"));
        if (expected.isEmpty()) {
            QVERIFY2(!line, qPrintable(line ? line->join(u'|') : QString()));
            return;
        }
        QVERIFY(line);
        QCOMPARE(*line, expected);
    }

    void iconCodeWithoutIconIsDropped()
    {
        QCOMPARE(ExpandDesktopExec(QStringLiteral("paint %i %f"), QStringLiteral("/w.bmp")),
                 std::optional<QStringList>(QStringList{"paint", "/w.bmp"}));
    }
};

QTEST_GUILESS_MAIN(TestDefaultApplication)
#include "tst_default_application.moc"
