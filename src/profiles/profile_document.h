#pragma once

#include <QHash>
#include <QString>
#include <QList>
#include <QVector>

#include <utility>

#include <optional>

// One snapshot of a profile file, parsed once so that a caller that reads
// many keys of the same file in one go (a toolbar with many buttons) does not
// parse it again for every key. Lookups follow the same rules as
// ReadProfileString.
class ProfileDocument
{
public:
    // Files larger than this are not treated as profiles: they read as absent
    // and are never rewritten.
    static constexpr qint64 MaxFileSize = 32 * 1024 * 1024;

    static ProfileDocument load(const QString &file);
    static ProfileDocument fromBytes(const QByteArray &bytes);

    // The trimmed, unquoted value of a present key (which may be empty).
    std::optional<QString> value(const QString &section, const QString &key) const;

    QString readString(const QString &section, const QString &key, const QString &defaultValue,
                       int capacity, int *length = nullptr) const;
    qint32 readInt(const QString &section, const QString &key, qint32 defaultValue) const;

private:
    // Section name (ASCII-lowered) -> index of its first occurrence.
    QHash<QString, int> m_sectionIndex;
    // Per first-occurring section: key (ASCII-lowered) -> first value.
    QVector<QHash<QString, QString>> m_sections;
};

// Writes several keys of one section in one atomic replacement of the file,
// with the same result as WriteProfileString called for each pair in turn.
// The file is read and searched once, whatever the number of keys.
// On failure, error (when given) receives the reason, for the user.
bool WriteProfileStrings(const QString &file, const QString &section,
                         const QList<std::pair<QString, QString>> &keyValues,
                         QString *error = nullptr);

// What WriteProfileStrings would write, without writing it: the file's new
// bytes in *bytes and its path as found on disk in *path. False, with the
// reason in *error, when the write would be refused.
bool ProfileBytesWithStrings(const QString &file, const QString &section,
                             const QList<std::pair<QString, QString>> &keyValues, QByteArray *bytes,
                             QString *path, QString *error = nullptr);

// Helpers shared by the reader and the writer.
namespace profile {
QString asciiLower(QStringView text);
QString fileNamePath(const QString &file);
// The text of a file's bytes: UTF-8 or UTF-16LE after that byte-order mark,
// Windows-1252 otherwise.
QString decodeFile(const QByteArray &bytes);
} // namespace profile
