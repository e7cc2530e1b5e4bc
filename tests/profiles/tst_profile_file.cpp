// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "profiles/profile_file.h"
#include "profiles/profile_document.h"
#include "profiles/profile_lines.h"

#include "test_support.h"

#include <QtTest>

using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

// A text as a file holds it in UTF-16LE, with the byte-order mark.
QByteArray utf16le(const QString &text)
{
    QByteArray bytes("\xFF\xFE");
    for (QChar c : text) {
        // Low byte first: U+20AC becomes AC 20. A character beyond U+FFFF is two QChars and so
        // gives four bytes: U+1F600 becomes 3D D8 00 DE.
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

using KeyValues = QList<std::pair<QString, QString>>;

// The name with its ASCII letters in upper case, which a lookup treats as the
// same name.
QString asciiUpper(QString name)
{
    for (QChar &c : name) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return name;
}

} // namespace

// Every case runs on a fresh file in its own temporary folder.
class TestProfileFile : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Only a path: init() does not create the file, so a row that supplies no bytes runs against a
    // missing file.
    QString m_file;

private slots:
    void init()
    {
        // init() runs again for each data row, and the static counter gives case1.ini, case2.ini
        // and so on. No row can see what an earlier one left in the shared folder.
        static int counter = 0;
        m_file = m_dir.filePath(QStringLiteral("case%1.ini").arg(++counter));
    }

    void readString_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("defaultValue");
        // The capacity counts one place for a closing zero, as a C buffer would: a capacity of 4
        // leaves room for three characters, so "abcdef" is read as "abc".
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QString>("expected");

        const QString d = QStringLiteral("DEF");
        // Line ends
        QTest::newRow("crlf") << QByteArray("[S]\r\nk=v\r\n") << "S" << "k" << d << 255 << "v";
        QTest::newRow("lf only") << QByteArray("[S]\nk=v\n") << "S" << "k" << d << 255 << "v";
        QTest::newRow("lone cr") << QByteArray("[S]\rk=v\rx=y") << "S" << "x" << d << 255 << "y";
        QTest::newRow("runs and empty lines") << QByteArray("\r\n\r\n[S]\r\n\n\r\r\nk=v") << "S" << "k" << d << 255 << "v";
        QTest::newRow("no final line end") << QByteArray("[S]\r\nk=last") << "S" << "k" << d << 255 << "last";
        // Blanks
        QTest::newRow("blanks around line, name, value") << QByteArray("  [S]  \r\n\t k \t=\t v w \t\r\n") << "S" << "k" << d << 255 << "v w";
        // Blanks are stripped from both ends of the line, the section name, the key and the value.
        // The vertical tab inside "v\vw" is part of the value and stays.
        QTest::newRow("vertical tab is a blank") << QByteArray("\v[\vS\v]\v\r\n\v\r\n\vk\v=\v v\vw \v\r\n") << "S" << "k" << d << 255 << "v\vw";
        QTest::newRow("vertical tab before a comment") << QByteArray("[S]\r\n\v;k=v\r\n") << "S" << "\v;k" << d << 255 << "DEF";
        // Section headers
        QTest::newRow("name to first bracket") << QByteArray("[Nested]]\r\nk=v\r\n") << "Nested" << "k" << d << 255 << "v";
        QTest::newRow("text after bracket ignored") << QByteArray("[ S ] trailing\r\nk=v\r\n") << "S" << "k" << d << 255 << "v";
        QTest::newRow("header without bracket") << QByteArray("[Open\r\nk=v\r\n") << "Open" << "k" << d << 255 << "v";
        // A key line above the first header belongs to no section, so asking for it under [S]
        // gives the default.
        QTest::newRow("key before any section") << QByteArray("k=v\r\n[S]\r\n") << "S" << "k" << d << 255 << "DEF";
        // Key lines
        QTest::newRow("line without equals") << QByteArray("[S]\r\nk\r\n") << "S" << "k" << d << 255 << "DEF";
        QTest::newRow("split at first equals") << QByteArray("[S]\r\nk=a=b\r\n") << "S" << "k" << d << 255 << "a=b";
        QTest::newRow("comment never found") << QByteArray("[S]\r\n;k=v\r\n") << "S" << ";k" << d << 255 << "DEF";
        QTest::newRow("hash is ordinary") << QByteArray("[S]\r\n#k=v\r\n") << "S" << "#k" << d << 255 << "v";
        QTest::newRow("no inline comments") << QByteArray("[S]\r\nk=a ; b # c\r\n") << "S" << "k" << d << 255 << "a ; b # c";
        // Names
        QTest::newRow("ascii case ignored") << QByteArray("[ToolBar]\r\nNum=3\r\n") << "TOOLBAR" << "num" << d << 255 << "3";
        // Byte C9 is the capital of the letter asked for. Only ASCII letters are folded, so these
        // are two different section names.
        QTest::newRow("non-ascii case counts") << QByteArray("[\xC9]\r\nk=v\r\n") << QStringLiteral("\u00E9") << "k" << d << 255 << "DEF";
        QTest::newRow("spaces trimmed from asked names") << QByteArray("[S]\r\nk=v\r\n") << "  S " << " k  " << d << 255 << "v";
        // Names in the file lose tabs at their ends, but names asked for lose only spaces. "\tk"
        // therefore cannot match the key k.
        QTest::newRow("tab in asked name fails") << QByteArray("[S]\r\nk=v\r\n") << "S" << "\tk" << d << 255 << "DEF";
        // Duplicates
        QTest::newRow("first of duplicate sections only") << QByteArray("[S]\r\na=1\r\n[s]\r\nb=2\r\n") << "S" << "b" << d << 255 << "DEF";
        QTest::newRow("first of duplicate keys") << QByteArray("[S]\r\nk=1\r\nK=2\r\n") << "S" << "k" << d << 255 << "1";
        // Empty values
        QTest::newRow("empty value is empty") << QByteArray("[S]\r\nk=\r\n") << "S" << "k" << d << 255 << "";
        QTest::newRow("blank value is empty") << QByteArray("[S]\r\nk= \t \r\n") << "S" << "k" << d << 255 << "";
        // Quotes
        QTest::newRow("double quotes removed") << QByteArray("[S]\r\nk=\"a b\"\r\n") << "S" << "k" << d << 255 << "a b";
        QTest::newRow("single quotes removed") << QByteArray("[S]\r\nk='a'\r\n") << "S" << "k" << d << 255 << "a";
        QTest::newRow("two quotes give empty") << QByteArray("[S]\r\nk=\"\"\r\n") << "S" << "k" << d << 255 << "";
        // Removing quotes takes two of the same kind, one at each end. A single character cannot
        // be both the opening and the closing quote.
        QTest::newRow("lone quote stays") << QByteArray("[S]\r\nk=\"\r\n") << "S" << "k" << d << 255 << "\"";
        QTest::newRow("open quote stays") << QByteArray("[S]\r\nk=\"x\r\n") << "S" << "k" << d << 255 << "\"x";
        QTest::newRow("mixed quotes stay") << QByteArray("[S]\r\nk=\"x'\r\n") << "S" << "k" << d << 255 << "\"x'";
        QTest::newRow("quote then text stays") << QByteArray("[S]\r\nk=\"abc\" def\r\n") << "S" << "k" << d << 255 << "\"abc\" def";
        // Defaults
        QTest::newRow("default loses trailing spaces") << QByteArray("[S]\r\n") << "S" << "k" << " a b  " << 255 << " a b";
        QTest::newRow("missing section") << QByteArray("[T]\r\nk=v\r\n") << "S" << "k" << d << 255 << "DEF";
        // Capacity
        QTest::newRow("capacity cuts") << QByteArray("[S]\r\nk=abcdef\r\n") << "S" << "k" << d << 4 << "abc";
        QTest::newRow("capacity 3 language") << QByteArray("[GENERAL]\r\nlanguagecode=ENG\r\n") << "GENERAL" << "languagecode" << "EN" << 3 << "EN";
        // The null byte array means that no file is written at all. The default is cut just like a
        // value: capacity 3 turns "abcdef" into "ab".
        QTest::newRow("capacity cuts default") << QByteArray() << "S" << "k" << "abcdef" << 3 << "ab";
        // Bytes
        QTest::newRow("windows-1252 bytes") << QByteArray("[S]\r\nk=caf\xE9 \x80\r\n") << "S" << "k" << d << 255 << QStringLiteral("caf\u00E9 \u20AC");
        // The length is passed because the constructor would otherwise stop at the zero byte and
        // the row would lose the very thing it tests.
        QTest::newRow("nul ends the value") << QByteArray("[S]\r\nk=ab\0cd\r\n", 15) << "S" << "k" << d << 255 << "ab";
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF[S]\r\nk=caf\xC3\xA9\r\n") << "S" << "k" << d << 255 << QStringLiteral("caf\u00E9");
        QTest::newRow("utf-16le with mark") << utf16le(QStringLiteral("[S]\r\nk=caf\u00E9 \u4E2D\r\n")) << "S" << "k" << d << 255 << QStringLiteral("caf\u00E9 \u4E2D");
        QTest::newRow("utf-16le non-ascii names") << utf16le(QStringLiteral("[\u00C9t\u00E9]\rcl\u00E9=1")) << QStringLiteral("\u00C9t\u00E9") << QStringLiteral("cl\u00E9") << d << 255 << "1";
        // Reading drops the unpaired byte, while writing to such a file is refused;
        // refusedWritesLeaveTheFile covers that side.
        QTest::newRow("utf-16le odd last byte ignored") << utf16le(QStringLiteral("[S]\nk=v")) + 'x' << "S" << "k" << d << 255 << "v";
    }
    // Three readers must read each case alike: ReadProfileString, the
    // document a toolbar load parses once, and many keys of that document
    // read in one pass (asked alone, twice in two spellings, among others).
    void readString()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, defaultValue);
        QFETCH(int, capacity);
        QFETCH(QString, expected);
        // Null and empty differ here: null leaves the file missing, while an empty array would
        // create a file of no bytes.
        if (!bytes.isNull())
            QVERIFY(writeBytes(m_file, bytes));
        // No real length is -1, so a reader that forgets to set the length fails the comparison
        // below. The length expected is that of the text returned, after trimming, unquoting and
        // cutting.
        int length = -1;
        QCOMPARE(ReadProfileString(m_file, section, key, defaultValue, capacity, &length), expected);
        QCOMPARE(length, expected.size());

        const ProfileDocument doc = ProfileDocument::load(m_file);
        length = -1;
        QCOMPARE(doc.readString(section, key, defaultValue, capacity, &length), expected);
        QCOMPARE(length, expected.size());

        // One answer comes back for each name asked, in the order asked. The upper-case spelling
        // asks for the same key twice in one pass, and both places must be filled; the names
        // around it must not shift the answers.
        const auto values = doc.values(section, {QStringLiteral("absent"), key, asciiUpper(key), QStringLiteral("k2")});
        QCOMPARE(values.size(), size_t(4));
        QCOMPARE(values[0], std::nullopt);
        // values() tells a missing key (nullopt) from an empty one. The default and the capacity
        // are applied afterwards by stringOrDefault, which must then agree with the two direct
        // reads above.
        QCOMPARE(ProfileDocument::stringOrDefault(values[1], defaultValue, capacity), expected);
        QCOMPARE(values[2], values[1]);
        QCOMPARE(values[3], doc.value(section, QStringLiteral("k2")));
    }

    // Many keys in several sections: names that differ in case only, the same
    // name in two sections, duplicates of both kinds, and enough of them that
    // the document's tables grow many times over.
    void documentIndexesManyKeys()
    {
        // With 50,000 keys in each of two sections, the same names stand in both, spelled k in the
        // first and K in the second. The values start with a or b, so an answer from the wrong
        // section shows.
        constexpr int n = 50'000;
        QByteArray bytes = "[Alpha]\r\n";
        for (int i = 0; i < n; ++i)
            bytes += "k" + QByteArray::number(i) + "=a" + QByteArray::number(i) + "\r\n";
        // K7 repeats k7 from the loop and must lose to it, as the first of duplicate keys counts.
        // The comment and the line without an equals sign must not become keys.
        bytes += "K7=duplicate\r\n;k-comment=c\r\nno equals here\r\n[BETA]\r\n";
        for (int i = 0; i < n; ++i)
            bytes += "K" + QByteArray::number(i) + "=b" + QByteArray::number(i) + "\r\n";
        // This is the second section of that name, so its keys are out of reach: only-here must
        // come back missing, and k1 still gives a1.
        bytes += "[alpha]\r\nk1=second section\r\nonly-here=x\r\n[Gamma]\r\n";
        const ProfileDocument doc = ProfileDocument::fromBytes(bytes);

        // Mismatches are counted and compared once, so a broken index gives one failure instead of
        // stopping at the first of 100,000 lookups. A missing key counts too, as nullopt differs
        // from any string.
        int wrong = 0;
        for (int i = 0; i < n; ++i) {
            const QString name = u'k' + QString::number(i);
            wrong += doc.value(QStringLiteral("ALPHA"), name) != u'a' + QString::number(i);
            wrong += doc.value(QStringLiteral("beta"), name) != u'b' + QString::number(i);
        }
        QCOMPARE(wrong, 0);
        QCOMPARE(doc.value(QStringLiteral("alpha"), QStringLiteral("k7")), QStringLiteral("a7"));
        QCOMPARE(doc.value(QStringLiteral("Alpha"), QStringLiteral("only-here")), std::nullopt);
        QCOMPARE(doc.value(QStringLiteral("Alpha"), QStringLiteral(";k-comment")), std::nullopt);
        QCOMPARE(doc.value(QStringLiteral("Alpha"), QStringLiteral("no equals here")), std::nullopt);
        QCOMPARE(doc.value(QStringLiteral("Alpha"), QStringLiteral("k%1").arg(n)), std::nullopt);
        QCOMPARE(doc.value(QStringLiteral("Gamma"), QStringLiteral("k1")), std::nullopt);
        QCOMPARE(doc.value(QStringLiteral("Delta"), QStringLiteral("k1")), std::nullopt);
        // The value is "b12", which does not start with a number, so the result is 0. The default
        // of -1 is for a key that is missing or empty.
        QCOMPARE(doc.readInt(QStringLiteral("Beta"), QStringLiteral("k12"), -1), 0); // present, no number

        // In one pass, before and after the section's keys are indexed.
        const QStringList asked = {QStringLiteral("K7"), QStringLiteral("only-here"), QStringLiteral("k49999")};
        // a7 is the first of the duplicates, only-here stands only in the second [alpha] and so is
        // missing, and k49999 is the last key the loop wrote.
        const std::vector<std::optional<QString>> expected = {QStringLiteral("a7"), std::nullopt,
                                                              QStringLiteral("a49999")};
        // This document is new and has answered nothing yet, while doc below has already served
        // the lookups above. Both states must give the same answers.
        QCOMPARE(ProfileDocument::fromBytes(bytes).values(QStringLiteral("alpha"), asked), expected);
        QCOMPARE(doc.values(QStringLiteral("alpha"), asked), expected);
    }

    void missingFileGivesDefault()
    {
        int length = -1;
        QCOMPARE(ReadProfileString(m_dir.filePath(QStringLiteral("none.ini")), QStringLiteral("S"),
                                   QStringLiteral("k"), QStringLiteral("dflt"), 255, &length),
                 QStringLiteral("dflt"));
        // The length describes the default when that is what is returned: "dflt" has four
        // characters.
        QCOMPARE(length, 4);
        QCOMPARE(ReadProfileInt(m_dir.filePath(QStringLiteral("none.ini")), QStringLiteral("S"),
                                QStringLiteral("k"), 77),
                 77);
    }

    void readInt_data()
    {
        QTest::addColumn<QByteArray>("value"); // null: key missing
        QTest::addColumn<int>("expected");
        QTest::newRow("trailing letters") << QByteArray("12abc") << 12;
        QTest::newRow("leading blanks") << QByteArray("  7") << 7;
        QTest::newRow("negative") << QByteArray("-5") << -5;
        QTest::newRow("plus") << QByteArray("+3") << 3;
        QTest::newRow("letters") << QByteArray("abc") << 0;
        // 2147483648 is 2^31, one more than an int can hold, and comes back as the lowest int. The
        // expected value is written as a subtraction because the literal 2147483648 does not fit
        // an int.
        QTest::newRow("wraps to negative") << QByteArray("2147483648") << -2147483647 - 1;
        // 4294967297 is 2^32 + 1; only the lowest 32 bits are kept, which leaves 1.
        QTest::newRow("wraps modulo 2^32") << QByteArray("4294967297") << 1;
        // An empty value counts as missing here, unlike in readString, where it is returned as an
        // empty string. Text without a number, as in the row "letters", gives 0 instead of the
        // default.
        QTest::newRow("empty gives default") << QByteArray("") << 99;
        QTest::newRow("missing gives default") << QByteArray() << 99;
        QTest::newRow("hex") << QByteArray("0x10") << 16;
        // Only a lower-case x marks a hexadecimal number. With the capital, reading stops after
        // the leading 0.
        QTest::newRow("upper X is no prefix") << QByteArray("0X1f") << 0;
        QTest::newRow("octal") << QByteArray("0o17") << 15;
        QTest::newRow("binary") << QByteArray("0b101") << 5;
        QTest::newRow("negative hex") << QByteArray("-0x10") << -16;
        QTest::newRow("quoted") << QByteArray("\"42\"") << 42;
    }
    void readInt()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        QByteArray bytes("[S]\r\n");
        // A null value leaves the key out, while the empty one writes "k=". Both rows expect the
        // default of 99, but by different ways.
        if (!value.isNull())
            bytes += "k=" + value + "\r\n";
        QVERIFY(writeBytes(m_file, bytes));
        QCOMPARE(ReadProfileInt(m_file, QStringLiteral("S"), QStringLiteral("k"), 99), expected);
    }

    void write_data()
    {
        QTest::addColumn<QByteArray>("before"); // null: no file yet
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");

        QTest::newRow("new file") << QByteArray() << "S" << "k" << "v" << QByteArray("[S]\r\nk=v\r\n");
        // The new line follows x=1 directly, so the blank line still separates the two sections
        // instead of ending up inside the first.
        QTest::newRow("new key after last key, before blank line")
            << QByteArray("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n") << "A" << "z" << "3"
            << QByteArray("[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n");
        QTest::newRow("new key after a header alone")
            << QByteArray("[A]\r\n[B]\r\n") << "a" << "k" << "v" << QByteArray("[A]\r\nk=v\r\n[B]\r\n");
        // The last line gets its missing line end first; without that the result would be x=1y=2
        // on one line.
        QTest::newRow("new key at unterminated end")
            << QByteArray("[A]\r\nx=1") << "A" << "y" << "2" << QByteArray("[A]\r\nx=1\r\ny=2\r\n");
        QTest::newRow("new section at end")
            << QByteArray("[A]\r\nx=1") << "B" << "k" << "v" << QByteArray("[A]\r\nx=1\r\n[B]\r\nk=v\r\n");
        // The whole line is written anew, so the blanks around name and value go. The name comes
        // from the file (Num), not from the caller (NUM), and the header is left alone.
        QTest::newRow("replace keeps the file's spelling")
            << QByteArray("[toolbar]\r\n  Num = 5 \r\nDESC=x\r\n") << "TOOLBAR" << "NUM" << "3"
            << QByteArray("[toolbar]\r\nNum=3\r\nDESC=x\r\n");
        QTest::newRow("other line ends stay")
            << QByteArray("[A]\nx=1\ny=2\n") << "A" << "x" << "9" << QByteArray("[A]\nx=9\ny=2\n");
        // An added line ends in CR LF even where the file uses LF, whereas a replaced line keeps
        // the end it had, as the row before shows.
        QTest::newRow("new key in an lf file")
            << QByteArray("[A]\nx=1\n") << "A" << "z" << "3" << QByteArray("[A]\nx=1\nz=3\r\n");
        QTest::newRow("comments and leading bytes stay")
            << QByteArray("junk\r\n;c\r\n[A]\r\n;note\r\nk=1\r\n; tail\r\n") << "A" << "k" << "2"
            << QByteArray("junk\r\n;c\r\n[A]\r\n;note\r\nk=2\r\n; tail\r\n");
        QTest::newRow("value exactly, names trimmed")
            << QByteArray() << " S " << " k " << "  spaced  " << QByteArray("[S]\r\nk=  spaced  \r\n");
        // The y in the second [A] is left alone. Reads look only at the first section of a name,
        // so the key has to be added there to be found again.
        QTest::newRow("duplicate section: first gets the key")
            << QByteArray("[A]\r\nx=1\r\n[A]\r\ny=2\r\n") << "A" << "y" << "3"
            << QByteArray("[A]\r\nx=1\r\ny=3\r\n[A]\r\ny=2\r\n");
        QTest::newRow("duplicate keys: first replaced")
            << QByteArray("[A]\r\nx=1\r\nx=2\r\n") << "A" << "x" << "5" << QByteArray("[A]\r\nx=5\r\nx=2\r\n");
        // Lines that are not written keep their bytes, even 81, which stands for no character in
        // Windows-1252. The new value is encoded in the file's own encoding: E9 80.
        QTest::newRow("windows-1252 bytes stay")
            << QByteArray("[A]\r\nd=caf\xE9\r\ne=\x80\x81\r\n") << "A" << "n" << QStringLiteral("\u00E9\u20AC")
            << QByteArray("[A]\r\nd=caf\xE9\r\ne=\x80\x81\r\nn=\xE9\x80\r\n");
        QTest::newRow("utf-8 file stays utf-8")
            << QByteArray("\xEF\xBB\xBF[A]\r\nd=caf\xC3\xA9\r\n") << "A" << "d" << QStringLiteral("\u4E2D")
            << QByteArray("\xEF\xBB\xBF[A]\r\nd=\xE4\xB8\xAD\r\n");
        // Decoding the whole file and encoding it again would replace FF, the lone E9 and the
        // broken C3 by other bytes. Only the line of k may change, and its new value is written as
        // UTF-8, C3 A9.
        QTest::newRow("utf-8 file: bytes that are not utf-8 stay")
            << QByteArray("\xEF\xBB\xBF\xFF\r\n[A]\r\nd=Caf\xE9\r\nk=1\r\n[B\xC3]\r\ne=\xC3(\r\n")
            << "A" << "k" << QStringLiteral("\u00E9")
            << QByteArray("\xEF\xBB\xBF\xFF\r\n[A]\r\nd=Caf\xE9\r\nk=\xC3\xA9\r\n[B\xC3]\r\ne=\xC3(\r\n");
        QTest::newRow("utf-8 file: replaced line keeps its key bytes")
            << QByteArray("\xEF\xBB\xBF[A]\r\nk=\xE9\r\n") << "A" << "k" << "v"
            << QByteArray("\xEF\xBB\xBF[A]\r\nk=v\r\n");
        // The second character of the value lies beyond U+FFFF and is stored as a surrogate pair,
        // so a valid pair must be accepted. Half a pair is refused in refusedWritesLeaveTheFile.
        QTest::newRow("utf-16le file stays utf-16le")
            << utf16le(QStringLiteral("[A]\r\nd=caf\u00E9\r\nk=1\r\n")) << "A" << "k" << QStringLiteral("\u4E2D\U0001F600")
            << utf16le(QStringLiteral("[A]\r\nd=caf\u00E9\r\nk=\u4E2D\U0001F600\r\n"));
        QTest::newRow("utf-16le file: new section at an unterminated end")
            << utf16le(QStringLiteral("[A]\nd=1")) << "B" << "k" << QStringLiteral("\u00E9")
            << utf16le(QStringLiteral("[A]\nd=1\r\n[B]\r\nk=\u00E9\r\n"));
        // The tab after the header stays because that line is not rewritten. The key line loses
        // its tabs, as a replaced line is built from name, equals sign and value alone.
        QTest::newRow("vertical tabs around a replaced line")
            << QByteArray("[A]\v\r\n\v k\v=1\v\r\n") << "A" << "K" << "2" << QByteArray("[A]\v\r\nk=2\r\n");
    }
    void write()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        if (!before.isNull())
            QVERIFY(writeBytes(m_file, before));
        QVERIFY(WriteProfileString(m_file, section, key, value));
        // Comparing bytes shows what a read cannot, such as line ends and untouched lines. The
        // read that follows expects the trimmed value, since blanks at the ends are written but
        // dropped on reading: "  spaced  " is read as "spaced".
        QCOMPARE(readBytes(m_file), after);
        // What was written is what the very next read gives.
        QCOMPARE(ReadProfileString(m_file, section, key, QStringLiteral("<none>"), 255), value.trimmed() == value ? value : value.trimmed());
    }

    void refusedWritesLeaveTheFile_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        const QByteArray ansi("[S]\r\nk=old\r\n");
        const QByteArray utf8("\xEF\xBB\xBF[S]\r\nk=old\r\n");
        const QByteArray utf16 = utf16le(QStringLiteral("[S]\r\nk=old\r\n"));
        // A surrogate without its partner is not a character and has no valid form in UTF-8 or
        // UTF-16, so no file with a mark can take it.
        const QString loneHigh(QChar(0xD800));
        const QString loneLow(QChar(0xDC00));
        QTest::newRow("line feed in value") << ansi << "k" << "a\nb";
        QTest::newRow("carriage return in key") << ansi << "k\r" << "v";
        // The same character is accepted by the marked files in write_data. What can be written
        // depends on the encoding of the file, not on the value alone.
        QTest::newRow("not in windows-1252") << ansi << "k" << QStringLiteral("\u4E2D");
        QTest::newRow("new key not in windows-1252") << ansi << QStringLiteral("\u0100") << "v";
        QTest::newRow("lone surrogate in a utf-8 file") << utf8 << "k" << QString(u'a' + loneHigh);
        QTest::newRow("lone surrogate key in a utf-8 file") << utf8 << loneLow << "v";
        QTest::newRow("lone surrogate in a utf-16le file") << utf16 << "k" << loneLow;
        // Key and value are plain here; the unpaired byte at the end is reason enough to refuse
        // the write.
        QTest::newRow("utf-16le file with an odd last byte") << utf16 + 'x' << "k" << "v";
    }
    void refusedWritesLeaveTheFile()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QVERIFY(writeBytes(m_file, before));
        QVERIFY(!WriteProfileString(m_file, QStringLiteral("S"), key, value));
        QCOMPARE(readBytes(m_file), before);
        // The same holds when the refused pair comes after one that is fine.
        QString error;
        // The good pair comes first on purpose. If pairs were stored as they were checked, ok=1
        // would already be in the file when the second one is refused.
        QVERIFY(!WriteProfileStrings(m_file, QStringLiteral("S"), {{QStringLiteral("ok"), QStringLiteral("1")}, {key, value}}, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(readBytes(m_file), before);
    }

    // Writing several keys at once gives the very bytes that writing them one
    // by one gives, including keys that do not read back as keys and section
    // names that never read back as written.
    void severalKeysAsOneByOne_data()
    {
        QTest::addColumn<QByteArray>("before"); // null: no file yet
        QTest::addColumn<QString>("section");
        QTest::addColumn<KeyValues>("keyValues");

        // NUM and num are the same key, so the last pair replaces the line that the first one
        // added, and one line with the value 3 remains. A batch has to see its own earlier
        // additions.
        QTest::newRow("new file") << QByteArray() << "TOOLBAR"
            << KeyValues{{"NUM", "2"}, {"0", "a"}, {"1", "b"}, {"num", "3"}};
        QTest::newRow("replace and add around comments and blank lines")
            << QByteArray("junk\r\n[A]\r\nx=1\r\n;c\r\n\r\n[B]\r\ny=2") << "a"
            << KeyValues{{"x", "9"}, {"z", "3"}, {"X", "8"}, {"w", "4"}, {"Z", "5"}};
        QTest::newRow("add after an unterminated last line")
            << QByteArray("[A]\nx=1") << "A" << KeyValues{{"y", "2"}, {"x", "0"}, {"z", "3"}};
        QTest::newRow("new section after an unterminated end")
            << QByteArray("[A]\r\nx=1") << "B" << KeyValues{{"k", "1"}, {"m", "2"}, {"K", "3"}};
        // x is replaced in its first line only. y is missing from the first section, so it is
        // added there with 5 and then changed to 7, while y=2 further down stays.
        QTest::newRow("duplicate sections and keys")
            << QByteArray("[A]\r\nx=1\r\nx=2\r\n[a]\r\ny=2\r\n") << "A"
            << KeyValues{{"y", "5"}, {"x", "6"}, {"y", "7"}};
        // A written "[h=1" reads as a header and ends section A early, which changes where later
        // pairs go. "e=q=4" reads as key e with value q=4, so the second "e=q" finds nothing to
        // replace and adds another line. The batch must copy such effects exactly.
        QTest::newRow("keys that read back as no key")
            << QByteArray("[A]\r\nx=1\r\n;old\r\n[B]\r\n") << "A"
            << KeyValues{{"[h", "1"}, {";c", "2"}, {"n", "3"}, {"e=q", "4"}, {"\tt", "5"}, {"e=q", "6"}, {"n", "7"}, {"", "8"}};
        QTest::newRow("header key in a new section")
            << QByteArray("[A]\r\n") << "B" << KeyValues{{"[C]", "1"}, {"k", "2"}, {"[C]", "3"}};
        // The header is written as "[a]b]", but a name ends at the first bracket, so it reads as
        // "a". No write finds the section of an earlier one, and each of the three pairs starts a
        // new section.
        QTest::newRow("section name that never reads back")
            << QByteArray("[A]\r\n") << "a]b" << KeyValues{{"k", "1"}, {"m", "2"}, {"k", "3"}};
        QTest::newRow("utf-8 file with bytes that are not utf-8")
            << QByteArray("\xEF\xBB\xBF[A]\r\nd=Caf\xE9\r\nk=1") << "A"
            << KeyValues{{"k", QStringLiteral("\u00E9")}, {"n", QStringLiteral("\u4E2D")}};
        QTest::newRow("utf-16le file") << utf16le(QStringLiteral("[A]\r\nk=1\r\n[B]\r\n")) << "B"
            << KeyValues{{"k", QStringLiteral("\u00E9")}, {"n", QStringLiteral("\u4E2D")}};
    }
    void severalKeysAsOneByOne()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(KeyValues, keyValues);
        // The second file starts from the same bytes and lies in the same folder, for example
        // one-by-one-case7.ini beside case7.ini.
        const QString oneByOne = m_dir.filePath(QStringLiteral("one-by-one-") + QFileInfo(m_file).fileName());
        if (!before.isNull()) {
            QVERIFY(writeBytes(m_file, before));
            QVERIFY(writeBytes(oneByOne, before));
        }
        QVERIFY(WriteProfileStrings(m_file, section, keyValues));
        // The order must be that of the batch, since a later pair can replace a line that an
        // earlier pair added.
        for (const auto &[key, value] : keyValues)
            QVERIFY(WriteProfileString(oneByOne, section, key, value));
        QCOMPARE(readBytes(m_file), readBytes(oneByOne));
        // Two writers that both did nothing would pass the comparison above, so the file must also
        // differ from its start.
        QVERIFY(readBytes(m_file) != before);
    }

    void missingFolderFailsAndCreatesNothing()
    {
        const QString folder = m_dir.filePath(QStringLiteral("absent"));
        QVERIFY(!WriteProfileString(folder + QStringLiteral("/x.ini"), QStringLiteral("S"),
                                    QStringLiteral("k"), QStringLiteral("v")));
        QVERIFY(!QFileInfo::exists(folder));
    }

    void folderThatIsAFileFails()
    {
        // Here a part of the path exists but is a plain file, so no file can be made beneath it.
        // The write must fail and leave that file's content as it was.
        const QString notAFolder = m_dir.filePath(QStringLiteral("plainfile"));
        QVERIFY(writeBytes(notAFolder, "data"));
        QVERIFY(!WriteProfileString(notAFolder + QStringLiteral("/x.ini"), QStringLiteral("S"),
                                    QStringLiteral("k"), QStringLiteral("v")));
        QCOMPARE(readBytes(notAFolder), QByteArray("data"));
    }

    void caseInsensitiveFileName()
    {
        QVERIFY(writeBytes(m_dir.filePath(QStringLiteral("Sub/Main.DEF")), "[S]\r\nk=1\r\n"));
        // Folder and file name both differ in case from what is on disk, so every part of the path
        // has to be matched, not only the last.
        const QString spelled = m_dir.filePath(QStringLiteral("sub/main.def"));
        QCOMPARE(ReadProfileString(spelled, QStringLiteral("S"), QStringLiteral("k"), QString(), 255),
                 QStringLiteral("1"));
        QVERIFY(WriteProfileString(spelled, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("2")));
        QCOMPARE(readBytes(m_dir.filePath(QStringLiteral("Sub/Main.DEF"))), QByteArray("[S]\r\nk=2\r\n"));
        // The write must reach the existing file. A second file under the asked spelling would
        // leave the old value in Sub/Main.DEF. This check presumes a file system that tells letter
        // case apart.
        QVERIFY(!QFileInfo::exists(spelled));
    }

    // The line scan numbers lines as an editor does and splits them as the
    // reader does; it finds the lines whose bytes are no character.
    void scanLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("entries"); // "line kind name=value"
        QTest::addColumn<QList<int>>("undecodable");
        QTest::newRow("mixed line ends") << QByteArray("[S]\r\n\r\nk = \"a b\" \nx\r; c=1\r\n[T]]x\nk=2")
                                         << QStringList{"1 [S]", "3 k=a b", "6 [T]", "7 k=2"} << QList<int>{};
        QTest::newRow("undefined Windows-1252 byte") << QByteArray("[S]\r\nk=a\x81\r\nm=\xe9\r\n")
                                                    << QStringList{"1 [S]", "2 k=a\u0081", "3 m=\u00e9"} << QList<int>{2};
        QTest::newRow("invalid UTF-8") << QByteArray("\xEF\xBB\xBF[S]\r\nk=\xC3\xA9\r\nm=\xC3\r\n")
                                       << QStringList{"1 [S]", "2 k=\u00e9", "3 m=\ufffd"} << QList<int>{3};
        QTest::newRow("UTF-16 with an odd last byte") << utf16le(QStringLiteral("[S]\r\nk=1\r\n")) + 'x'
                                                      << QStringList{"1 [S]", "2 k=1"} << QList<int>{3};
    }
    void scanLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, entries);
        QFETCH(QList<int>, undecodable);
        const ProfileLines scan = ScanProfileLines(bytes);
        QStringList seen;
        // Each entry is flattened to text such as "3 k=a b" or "6 [T]", so one list comparison
        // checks line, kind, name and value together.
        for (const ProfileEntry &e : scan.entries)
            seen.append(QString::number(e.line) + u' '
                        + (e.kind == ProfileEntry::Header ? u'[' + e.name + u']' : e.name + u'=' + e.value));
        QCOMPARE(seen, entries);
        QCOMPARE(scan.undecodableLines, undecodable);
    }

    // Keys renamed all at once, only in the first section of the name and
    // only the first line of each name; every other byte stays.
    void renameKeys_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<KeyValues>("renames");
        QTest::addColumn<QByteArray>("expected");
        // Only the name itself is exchanged: " 2 =c" becomes " 1 =c" with its blanks kept, whereas
        // WriteProfileString would drop them. The 2 in the second [toolbar] keeps its name.
        QTest::newRow("moved up") << QByteArray("[TOOLBAR]\r\nNUM=3\r\n0=a\r\n 2 =c\r\n[toolbar]\r\n2=x\r\n")
                                  << KeyValues{{"2", "1"}}
                                  << QByteArray("[TOOLBAR]\r\nNUM=3\r\n0=a\r\n 1 =c\r\n[toolbar]\r\n2=x\r\n");
        // New names are also old names here, so each line may be renamed once only: b=2 becomes
        // a=2 and a=1 becomes b=1. The "B" in the list shows that old names are found in any ASCII
        // letter case.
        QTest::newRow("swapped") << QByteArray("[S]\nb=2\na=1\n") << KeyValues{{"a", "b"}, {"B", "a"}}
                                 << QByteArray("[S]\na=2\nb=1\n");
        QTest::newRow("first of duplicates") << QByteArray("[S]\r\nk=1\r\nk=2\r\n") << KeyValues{{"k", "m"}}
                                             << QByteArray("[S]\r\nm=1\r\nk=2\r\n");
        QTest::newRow("UTF-16") << utf16le(QStringLiteral("[S]\r\n5=e\r\n")) << KeyValues{{"5", "3"}}
                                << utf16le(QStringLiteral("[S]\r\n3=e\r\n"));
    }
    void renameKeys()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(KeyValues, renames);
        QFETCH(QByteArray, expected);
        QByteArray result;
        QString error;
        // The section asked for in other letter case, as the reader finds it.
        const QString section = bytes.contains("TOOLBAR") ? QStringLiteral("toolbar") : QStringLiteral("s");
        QVERIFY2(ProfileBytesWithKeysRenamed(bytes, section, renames, &result, &error), qPrintable(error));
        QCOMPARE(result, expected);
    }

    void renameRefusesNamesTheFileCannotHold_data()
    {
        QTest::addColumn<QString>("name");
        // These names would not read back as given: "a=b" would be cut at the equals sign, "a "
        // would lose its blank, and ";a" would turn the line into a comment. A line break would
        // split the line in two.
        QTest::newRow("equals sign") << "a=b";
        QTest::newRow("line break") << "a\nb";
        QTest::newRow("blank at the end") << "a ";
        QTest::newRow("comment") << ";a";
        QTest::newRow("not Windows-1252") << "\u0100";
    }
    void renameRefusesNamesTheFileCannotHold()
    {
        QFETCH(QString, name);
        // The result starts with known text, so the comparison shows that a refused rename leaves
        // the caller's bytes alone.
        QByteArray result("untouched");
        QVERIFY(!ProfileBytesWithKeysRenamed("[S]\r\nk=1\r\n", QStringLiteral("S"), {{QStringLiteral("k"), name}}, &result));
        QCOMPARE(result, QByteArray("untouched"));
    }
};

// The class with Q_OBJECT lives in this source file, so the moc output has to be included below
// for its slots to be found and run.
QTEST_GUILESS_MAIN(TestProfileFile)
#include "tst_profile_file.moc"
