#include "platform/default_application.h"

#include "platform/regular_file.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

namespace {

// Association lists, caches and desktop entries are small text files; a
// larger one is not read.
constexpr qint64 MaxListBytes = 4 * 1024 * 1024;
constexpr qint64 MaxEntryBytes = 1024 * 1024;

using Group = QList<std::pair<QString, QString>>;
using IniFile = QHash<QString, Group>;

// The groups of a key file (mimeapps.list, mimeinfo.cache, a .desktop
// entry): "[Group]" lines, "Key=Value" lines with blanks around '=' ignored,
// '#' comments. Empty when the file is missing or not a regular file.
IniFile readKeyFile(const QString &path, qint64 maxBytes)
{
    IniFile groups;
    const std::optional<QByteArray> bytes = ReadRegularFile(path, maxBytes);
    if (!bytes)
        return groups;
    QString current;
    bool inGroup = false;
    const QStringList lines = QString::fromUtf8(*bytes).split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            current = trimmed.mid(1, trimmed.size() - 2);
            inGroup = true;
            groups[current];
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!inGroup || eq <= 0)
            continue;
        groups[current].append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return groups;
}

// The first value of key in the group; null when it has none.
QString value(const Group &group, const QString &key, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    for (const auto &[k, v] : group)
        if (k.compare(key, cs) == 0)
            return v;
    return {};
}

// The desktop ids a list gives for a type: "a.desktop;b.desktop;".
QStringList idsFor(const IniFile &file, const QString &group, const QString &mimeType)
{
    QStringList ids;
    const auto it = file.constFind(group);
    if (it == file.constEnd())
        return ids;
    // MIME types are compared without regard to letter case.
    for (const auto &[k, v] : *it) {
        if (k.compare(mimeType, Qt::CaseInsensitive) != 0)
            continue;
        for (const QString &id : v.split(u';'))
            if (!id.trimmed().isEmpty())
                ids << id.trimmed();
    }
    return ids;
}

QString homeFolder()
{
    return QDir::homePath();
}

// An XDG base folder: the variable when it holds an absolute path, else the
// default under the home folder.
QString baseHome(const char *variable, const QString &underHome)
{
    const QString set = qEnvironmentVariable(variable);
    if (QDir::isAbsolutePath(set))
        return QDir::cleanPath(set);
    return homeFolder() + u'/' + underHome;
}

// The folders of an XDG list variable; relative entries are ignored, as the
// base directory rules ask.
QStringList baseDirs(const char *variable, const QString &fallback)
{
    QString set = qEnvironmentVariable(variable);
    if (set.isEmpty())
        set = fallback;
    QStringList dirs;
    for (const QString &dir : set.split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir))
            dirs << QDir::cleanPath(dir);
    return dirs;
}

QStringList applicationFolders()
{
    QStringList folders{baseHome("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("/applications")};
    for (const QString &dir : baseDirs("XDG_DATA_DIRS", QStringLiteral("/usr/local/share/:/usr/share/")))
        folders << dir + QStringLiteral("/applications");
    return folders;
}

struct ListFile
{
    QString path;
    bool desktopSpecific = false;
};

// Every mimeapps.list in lookup order, the current desktops' own lists
// before the plain one in each folder.
QList<ListFile> mimeappsLists()
{
    QStringList desktops;
    for (const QString &d : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        desktops << d.trimmed().toLower();

    QStringList folders{baseHome("XDG_CONFIG_HOME", QStringLiteral(".config"))};
    folders << baseDirs("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    folders << applicationFolders();

    QList<ListFile> lists;
    for (const QString &folder : std::as_const(folders)) {
        for (const QString &desktop : std::as_const(desktops))
            if (!desktop.isEmpty())
                lists.append({folder + u'/' + desktop + QStringLiteral("-mimeapps.list"), true});
        lists.append({folder + QStringLiteral("/mimeapps.list"), false});
    }
    return lists;
}

// The relative paths a desktop id can stand for: "foo-bar.desktop" is
// "foo-bar.desktop" or "foo/bar.desktop" under an applications folder.
QStringList pathsOfId(const QString &id)
{
    QStringList paths{id};
    QList<qsizetype> dashes;
    for (qsizetype i = 0; i < id.size(); ++i)
        if (id[i] == u'-')
            dashes << i;
    // Every way of turning dashes into folder separators; a pathological id
    // with very many dashes is looked up only as spelled.
    if (dashes.isEmpty() || dashes.size() > 10)
        return paths;
    const quint32 combinations = 1u << dashes.size();
    for (quint32 mask = 1; mask < combinations; ++mask) {
        QString path = id;
        for (int bit = 0; bit < dashes.size(); ++bit)
            if (mask & (1u << bit))
                path[dashes[bit]] = u'/';
        paths << path;
    }
    return paths;
}

// The entry file of a desktop id: the first applications folder that has one
// wins, even when that entry turns out to be hidden or unusable (it hides
// entries of the same id in later folders).
QString entryFileOf(const QString &id)
{
    if (id.isEmpty() || id.contains(u'/') || id.startsWith(u'.'))
        return {};
    const QStringList relatives = pathsOfId(id);
    for (const QString &folder : applicationFolders()) {
        for (const QString &relative : relatives) {
            const QString candidate = folder + u'/' + relative;
            if (QFileInfo(candidate).isFile())
                return candidate;
        }
    }
    return {};
}

bool isTrue(const QString &v)
{
    return v == QLatin1String("true") || v == QLatin1String("1");
}

bool tryExecFound(const QString &tryExec)
{
    if (QDir::isAbsolutePath(tryExec)) {
        const QFileInfo info(tryExec);
        return info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(tryExec).isEmpty();
}

std::optional<ApplicationLaunch> usableEntry(const QString &id, const QString &file)
{
    const QString path = entryFileOf(id);
    if (path.isEmpty())
        return std::nullopt;
    const IniFile entry = readKeyFile(path, MaxEntryBytes);
    const auto it = entry.constFind(QStringLiteral("Desktop Entry"));
    if (it == entry.constEnd())
        return std::nullopt;
    const Group &group = *it;
    if (value(group, QStringLiteral("Type")) != QLatin1String("Application"))
        return std::nullopt;
    if (isTrue(value(group, QStringLiteral("Hidden"))))
        return std::nullopt;
    const QString tryExec = value(group, QStringLiteral("TryExec"));
    if (!tryExec.isEmpty() && !tryExecFound(tryExec))
        return std::nullopt;
    const QString exec = value(group, QStringLiteral("Exec"));
    const QString name = value(group, QStringLiteral("Name"));
    const std::optional<QStringList> line =
        ExpandDesktopExec(exec, file, value(group, QStringLiteral("Icon")), name, path);
    if (!line)
        return std::nullopt;
    ApplicationLaunch launch;
    launch.desktopId = id;
    launch.name = name.isEmpty() ? id : name;
    launch.program = line->first();
    launch.arguments = line->mid(1);
    return launch;
}

// The string escapes of a desktop entry value.
QString unescapeString(const QString &v)
{
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        if (c != u'\\' || i + 1 >= v.size()) {
            out += c;
            continue;
        }
        const QChar n = v[i + 1];
        switch (n.unicode()) {
        case 's': out += u' '; break;
        case 'n': out += u'\n'; break;
        case 't': out += u'\t'; break;
        case 'r': out += u'\r'; break;
        case '\\': out += u'\\'; break;
        default: out += c; out += n; break;
        }
        ++i;
    }
    return out;
}

// The arguments of a command line with its quoting removed. Double quotes
// take \" \` \$ \\ as escapes; single quotes and a backslash outside quotes
// are taken as a shell takes them, as other desktops do. Nothing when a quote
// is left open or the line ends in a lone backslash.
std::optional<QStringList> splitArguments(const QString &line)
{
    QStringList args;
    QString current;
    bool inArgument = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
            if (inArgument)
                args << current;
            current.clear();
            inArgument = false;
        } else if (c == u'"') {
            inArgument = true;
            for (++i;; ++i) {
                if (i >= line.size())
                    return std::nullopt;
                const QChar q = line[i];
                if (q == u'"')
                    break;
                if (q == u'\\' && i + 1 < line.size() && QStringView(u"\"`$\\").contains(line[i + 1])) {
                    current += line[++i];
                    continue;
                }
                current += q;
            }
        } else if (c == u'\'') {
            inArgument = true;
            const qsizetype end = line.indexOf(u'\'', i + 1);
            if (end < 0)
                return std::nullopt;
            current += line.mid(i + 1, end - i - 1);
            i = end;
        } else if (c == u'\\') {
            if (i + 1 >= line.size())
                return std::nullopt;
            inArgument = true;
            current += line[++i];
        } else {
            inArgument = true;
            current += c;
        }
    }
    if (inArgument)
        args << current;
    return args;
}

} // namespace

std::optional<QStringList> ExpandDesktopExec(const QString &exec, const QString &file, const QString &icon,
                                             const QString &name, const QString &entryPath)
{
    const std::optional<QStringList> split = splitArguments(unescapeString(exec));
    if (!split || split->isEmpty())
        return std::nullopt;

    static const QString fileCodes = QStringLiteral("fFuU");
    static const QString droppedCodes = QStringLiteral("dDnNvm");
    QStringList out;
    bool fileGiven = false;
    for (const QString &arg : *split) {
        // Codes that stand alone as an argument.
        if (arg.size() == 2 && arg[0] == u'%') {
            const QChar code = arg[1];
            if (fileCodes.contains(code)) {
                if (!fileGiven && !file.isEmpty())
                    out << file;
                fileGiven = true;
                continue;
            }
            if (droppedCodes.contains(code))
                continue;
            if (code == u'i') {
                if (!icon.isEmpty())
                    out << QStringLiteral("--icon") << icon;
                continue;
            }
        }
        QString expanded;
        for (qsizetype i = 0; i < arg.size(); ++i) {
            if (arg[i] != u'%') {
                expanded += arg[i];
                continue;
            }
            if (i + 1 >= arg.size())
                return std::nullopt;
            const QChar code = arg[++i];
            if (code == u'%')
                expanded += u'%';
            else if (fileCodes.contains(code)) {
                expanded += file;
                fileGiven = true;
            } else if (code == u'i')
                expanded += icon;
            else if (code == u'c')
                expanded += name;
            else if (code == u'k')
                expanded += entryPath;
            else if (!droppedCodes.contains(code))
                return std::nullopt;
        }
        out << expanded;
    }
    if (out.isEmpty() || out.first().isEmpty())
        return std::nullopt;
    // A program whose line names no file still gets it, at the end.
    if (!fileGiven && !file.isEmpty())
        out << file;
    return out;
}

std::optional<ApplicationLaunch> DefaultApplicationFor(const QString &mimeType, const QString &file)
{
    const QList<ListFile> lists = mimeappsLists();
    QList<IniFile> contents;
    contents.reserve(lists.size());
    for (const ListFile &list : lists)
        contents.append(readKeyFile(list.path, MaxListBytes));

    // A removal hides the type's association in the lists after it, not in
    // its own list or those before it. Desktop-specific lists only name
    // defaults.
    QStringList removed;
    for (int k = 0; k < lists.size(); ++k) {
        for (const QString &id : idsFor(contents[k], QStringLiteral("Default Applications"), mimeType))
            if (!removed.contains(id))
                if (auto launch = usableEntry(id, file))
                    return launch;
        if (!lists[k].desktopSpecific)
            removed << idsFor(contents[k], QStringLiteral("Removed Associations"), mimeType);
    }

    removed.clear();
    for (int k = 0; k < lists.size(); ++k) {
        if (lists[k].desktopSpecific)
            continue;
        for (const QString &id : idsFor(contents[k], QStringLiteral("Added Associations"), mimeType))
            if (!removed.contains(id))
                if (auto launch = usableEntry(id, file))
                    return launch;
        removed << idsFor(contents[k], QStringLiteral("Removed Associations"), mimeType);
    }

    // What the installed entries say they open, less every removal.
    for (const QString &folder : applicationFolders()) {
        const IniFile cache = readKeyFile(folder + QStringLiteral("/mimeinfo.cache"), MaxListBytes);
        for (const QString &id : idsFor(cache, QStringLiteral("MIME Cache"), mimeType))
            if (!removed.contains(id))
                if (auto launch = usableEntry(id, file))
                    return launch;
    }
    return std::nullopt;
}
