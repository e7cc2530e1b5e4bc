#include "toolbars/button_definition.h"

#include "toolbars/numeric_value.h"
#include "toolbars/split_off_field.h"

const std::array<ActionType, 15> ActionTypes = {{
    {u"Host", u'H', u"/PGM1"},
    {u"Windows", u'W', u"excel"},
    {u"Sound", u'S', u"zulintro.wav"},
    {u"Sound (MCI)", u's', u"zulintro.wav"},
    {u"Video", u'V', u"wndsurf1.wav"},
    {u"Video (MCI)", u'v', u"wndsurf1.wav"},
    {u"Video (Object)", u'o', u"wndsurf1.wav"},
    {u"Image", u'I', u"pellow.dib"},
    {u"ZULImage", u'G', u"pellow.dib"},
    {u"Message", u'm', u"Operator Information"},
    {u"Message (Stop)", u'p', u"Operator Information"},
    {u"Message (?)", u'q', u"Operator Information"},
    {u"Message (!)", u'e', u"Operator Information"},
    {u"Message (i)", u'i', u"Operator Information"},
    {u"ToolBar DDE", u'T', nullptr},
}};

static const QString kSuffixStart = QStringLiteral(":(");

QString DefinitionOfTag(const QString &tag)
{
    const qsizetype p = tag.indexOf(kSuffixStart);
    return p < 0 ? tag : tag.left(p);
}

int PositionOfTag(const QString &tag)
{
    const qsizetype p = tag.indexOf(kSuffixStart);
    return p < 0 ? 0 : WholeNumber(QStringView(tag).sliced(p + 2));
}

ButtonAttributes ParseButtonDefinition(const QString &text)
{
    QString body = DefinitionOfTag(text);
    ButtonAttributes a;
    a.group = SplitOffField(body, u",");
    const QString action = SplitOffField(body, u",");
    const qsizetype eq = action.indexOf(u'=');
    if (eq >= 0) {
        a.actionCode = action.left(eq).trimmed();
        a.returnValue = action.mid(eq + 1);
    } else {
        a.actionCode = QStringLiteral("H");
        a.returnValue = action;
    }
    a.bubbleHelp = SplitOffField(body, u",");
    a.fullHelp = body;
    return a;
}

QString ComposeButtonDefinition(const ButtonAttributes &a)
{
    return a.group + u',' + a.actionCode + u'=' + a.returnValue + u',' + a.bubbleHelp + u','
           + a.fullHelp;
}

int ActionTypeIndex(const QString &code, const QString &actionCodes)
{
    const qsizetype p = actionCodes.indexOf(code, 0, Qt::CaseSensitive);
    return p < 0 ? 0 : int(p);
}

QString FillActionTypes(QStringList &listNames)
{
    listNames.clear();
    QString codes;
    for (const ActionType &t : ActionTypes) {
        listNames.append(QString::fromUtf16(t.listName));
        codes.append(QChar(t.code));
    }
    return codes;
}

QString PositionSuffix(int index)
{
    return kSuffixStart + QString::number(index) + u')';
}
