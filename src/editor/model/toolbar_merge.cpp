// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The three-way merge of a toolbar: matching each side's buttons to the
// base, placing them in order, and merging each matched button part by part.

#include "editor/model/toolbar_merge.h"

#include "profiles/profile_document.h"
#include "toolbars/bmp_file.h"
#include "toolbars/split_off_field.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/toolbar_strip.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// A button's content in two hashes, so that the alignment compares numbers.
struct Key
{
    size_t definition = 0;
    // Stays 0 for a null picture and when keysOf() leaves the pictures out, so keys made with and
    // without pictures must not be compared with each other.
    size_t image = 0;
    bool operator==(const Key &) const = default;
};

size_t imageHash(const QImage &image)
{
    if (image.isNull())
        return 0;
    // Equal pictures in different formats hash alike.
    const QImage argb = image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
    // The size starts the hash, so that pictures with the same bytes in other dimensions are told
    // apart.
    size_t h = qHash(argb.width()) ^ (qHash(argb.height()) << 1);
    // Only the pixels of a row are hashed, 4 bytes each in ARGB32. Each row is seeded with the
    // hash so far, so the order of the rows counts too.
    const qsizetype row = qsizetype(argb.width()) * 4;
    for (int y = 0; y < argb.height(); ++y)
        h = qHash(QByteArrayView(reinterpret_cast<const char *>(argb.constScanLine(y)), row), h);
    return h;
}

QList<Key> keysOf(const QList<ToolbarButton> &buttons, bool withImages = true)
{
    QList<Key> keys;
    keys.reserve(buttons.size());
    for (const ToolbarButton &b : buttons)
        keys.append({qHash(b.definition), withImages ? imageHash(b.image) : 0});
    return keys;
}

// The four parts of a definition: group, type with value, bubble help, full
// help (the rest, commas and all).
using DefinitionParts = std::array<QString, 4>;

// Cuts three fields off the front and leaves the remainder whole: "a,b,c,d,e" gives a, b, c and
// "d,e". joined() puts the commas back between the parts.
DefinitionParts partsOf(const QString &definition)
{
    QString body = definition;
    DefinitionParts parts;
    parts[0] = SplitOffField(body, u",");
    parts[1] = SplitOffField(body, u",");
    parts[2] = SplitOffField(body, u",");
    parts[3] = body;
    return parts;
}

QString joined(const DefinitionParts &parts)
{
    return parts[0] + u',' + parts[1] + u',' + parts[2] + u',' + parts[3];
}

// The three-way rule for one part: one side changed takes that side; both
// changed alike takes it; both changed differently is a conflict (mine's and
// theirs' versions both given).
template<typename T>
bool mergePart(const T &base, const T &mine, const T &theirs, T *mineResult, T *theirsResult)
{
    // With base A, mine B and theirs A, both results are B. With theirs C instead, none of the
    // tests holds and the caller gets B and C back with false.
    if (mine == theirs || theirs == base) {
        *mineResult = *theirsResult = mine;
        return true;
    }
    if (mine == base) {
        *mineResult = *theirsResult = theirs;
        return true;
    }
    *mineResult = mine;
    *theirsResult = theirs;
    return false;
}

// Pairs of (base index, side index), matched.
struct Matching
{
    // Both vectors hold -1 for an unmatched button and mirror each other: baseToSide[b] == s
    // exactly when sideToBase[s] == b.
    std::vector<int> baseToSide;
    std::vector<int> sideToBase;

    Matching(qsizetype n, qsizetype m) : baseToSide(size_t(n), -1), sideToBase(size_t(m), -1) {}
    // Both indices must still be unmatched. Pairing one a second time would leave its old partner
    // pointing at it, and the two vectors would no longer agree.
    void pair(int b, int s)
    {
        baseToSide[size_t(b)] = s;
        sideToBase[size_t(s)] = b;
    }
};

// The longest common subsequence of equal keys between a and b (lists of
// indices into the base's and the side's keys), as pairs in order.
std::vector<std::pair<int, int>> commonSubsequence(const std::vector<int> &a, const std::vector<int> &b,
                                                   const QList<Key> &baseKeys, const QList<Key> &sideKeys)
{
    std::vector<std::pair<int, int>> pairs;
    size_t lo = 0;
    size_t hiA = a.size();
    size_t hiB = b.size();
    // Equal buttons at the start, and below at the end, are paired without the table, which then
    // covers just the stretch where the two lists differ.
    while (lo < hiA && lo < hiB && baseKeys[a[lo]] == sideKeys[b[lo]]) {
        pairs.emplace_back(a[lo], b[lo]);
        ++lo;
    }
    std::vector<std::pair<int, int>> tail;
    // The bounds stop at lo, so a button already paired at the start cannot be paired again from
    // the end. The tail is gathered backwards and reversed when it is appended.
    while (hiA > lo && hiB > lo && baseKeys[a[hiA - 1]] == sideKeys[b[hiB - 1]]) {
        tail.emplace_back(a[hiA - 1], b[hiB - 1]);
        --hiA;
        --hiB;
    }
    const size_t n = hiA - lo;
    const size_t m = hiB - lo;
    if (n > 0 && m > 0) {
        // lengths[i][j]: the LCS of a[lo + i..] and b[lo + j..].
        const size_t w = m + 1;
        // One more row and column than there are buttons: they stay 0 and stand for the end of
        // either list, so the recurrence needs no special case there.
        std::vector<quint16> lengths((n + 1) * w, 0);
        for (size_t i = n; i-- > 0;)
            for (size_t j = m; j-- > 0;)
                lengths[i * w + j] = baseKeys[a[lo + i]] == sideKeys[b[lo + j]]
                                         ? quint16(lengths[(i + 1) * w + j + 1] + 1)
                                         : std::max(lengths[(i + 1) * w + j], lengths[i * w + j + 1]);
        size_t i = 0;
        size_t j = 0;
        // Walks the table from the front. For base P Q and side Q R the first keys differ, and
        // skipping P leaves a length of 1 while skipping Q leaves 0; so P is skipped and Q is
        // paired with Q. On a tie the base button is skipped.
        while (i < n && j < m) {
            if (baseKeys[a[lo + i]] == sideKeys[b[lo + j]]) {
                pairs.emplace_back(a[lo + i], b[lo + j]);
                ++i;
                ++j;
            } else if (lengths[(i + 1) * w + j] >= lengths[i * w + j + 1]) {
                ++i;
            } else {
                ++j;
            }
        }
    }
    pairs.insert(pairs.end(), tail.rbegin(), tail.rend());
    return pairs;
}

// Half of the six points ButtonSimilarity() gives. An equal picture and one equal part just reach
// it (3 of 6), as do three equal parts under different pictures.
constexpr double kAlike = 0.5;

// Pairs the changed buttons of one gap (between two matched pairs) by
// similarity, in order: the pairing with the greatest total similarity
// among pairs alike enough. Big gaps are paired place by place.
void pairBySimilarity(const std::vector<int> &baseGap, const std::vector<int> &sideGap, const ToolbarVersion &base,
                      const ToolbarVersion &side, Matching &matching)
{
    const size_t p = baseGap.size();
    const size_t q = sideGap.size();
    if (p == 0 || q == 0)
        return;
    auto sim = [&](size_t i, size_t j) {
        return ButtonSimilarity(base.buttons[baseGap[i]], side.buttons[sideGap[j]]);
    };
    // Bounds the table and the number of comparisons: 200 by 200 buttons are still aligned in
    // full, 201 by 200 make 40200 cells and are compared just at equal places.
    if (p * q > 40000) {
        for (size_t i = 0; i < std::min(p, q); ++i)
            if (sim(i, i) >= kAlike)
                matching.pair(baseGap[i], sideGap[i]);
        return;
    }
    const size_t w = q + 1;
    // best[i * w + j] is the greatest total similarity that the buttons from i and from j onwards
    // can reach. The extra row and column of zeros stand for the end of a gap.
    std::vector<double> best((p + 1) * w, 0.0);
    std::vector<double> pairScore(p * q, -1.0);
    for (size_t i = p; i-- > 0;) {
        for (size_t j = q; j-- > 0;) {
            const double s = sim(i, j);
            pairScore[i * q + j] = s;
            double v = std::max(best[(i + 1) * w + j], best[i * w + j + 1]);
            // A pair below the threshold is left out even if both buttons then stay unmatched:
            // they count as one deleted and one added, not as one changed.
            if (s >= kAlike)
                v = std::max(v, best[(i + 1) * w + j + 1] + s);
            best[i * w + j] = v;
        }
    }
    // Follows the best totals from the front. For one base button and two side buttons with
    // similarities 3/6 and 5/6, the total is 5/6. The first pair would give just 3/6, so that side
    // button is skipped and the second is paired.
    size_t i = 0;
    size_t j = 0;
    while (i < p && j < q) {
        const double s = pairScore[i * q + j];
        // The sum is formed from the same stored values as when the table was filled, which is why
        // the doubles can be compared exactly.
        if (s >= kAlike && best[i * w + j] == best[(i + 1) * w + j + 1] + s) {
            matching.pair(baseGap[i], sideGap[j]);
            ++i;
            ++j;
        } else if (best[(i + 1) * w + j] >= best[i * w + j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
}

// Matches one side's buttons to the base's: by id where the base's ids
// are found on that side, then the rest by alignment, then moves (a button
// equal to an unmatched one of the base anywhere else).
Matching matchSide(const ToolbarVersion &base, const QList<Key> &baseKeys, const ToolbarVersion &side,
                   const QList<Key> &sideKeys, bool byId)
{
    Matching matching(base.buttons.size(), side.buttons.size());
    // Ids come before any comparison of content, so a button that was both rewritten and moved is
    // still found.
    if (byId) {
        QHash<quint64, int> baseOfId;
        for (int b = 0; b < base.buttons.size(); ++b)
            if (base.buttons[b].id != 0)
                baseOfId.insert(base.buttons[b].id, b);
        for (int s = 0; s < side.buttons.size(); ++s) {
            const auto found = baseOfId.constFind(side.buttons[s].id);
            // When two buttons of the side carry the same id, the first one takes the base button
            // and the other goes on to the alignment as one without a partner.
            if (side.buttons[s].id != 0 && found != baseOfId.cend() && matching.baseToSide[size_t(*found)] < 0)
                matching.pair(*found, s);
        }
    }
    // The indices of what is still unmatched, in ascending order. The alignment sees these lists
    // alone, so buttons matched by id do not separate their neighbours.
    std::vector<int> restBase;
    std::vector<int> restSide;
    for (int b = 0; b < base.buttons.size(); ++b)
        if (matching.baseToSide[size_t(b)] < 0)
            restBase.push_back(b);
    for (int s = 0; s < side.buttons.size(); ++s)
        if (matching.sideToBase[size_t(s)] < 0)
            restSide.push_back(s);
    if (restBase.empty() || restSide.empty())
        return matching;

    // Equal buttons go first and become fixed points: a changed button is then looked for just
    // between the same two equal neighbours on both sides.
    const auto pairs = commonSubsequence(restBase, restSide, baseKeys, sideKeys);
    for (const auto &[b, s] : pairs)
        matching.pair(b, s);
    // The gaps between the equal ones, in both lists at once.
    size_t ib = 0;
    size_t is = 0;
    // One round more than there are pairs, for the gap behind the last one. Its end is -1, which
    // no index equals, so both lists are taken to their ends.
    for (size_t k = 0; k <= pairs.size(); ++k) {
        std::vector<int> gapBase;
        std::vector<int> gapSide;
        const int endBase = k < pairs.size() ? pairs[k].first : -1;
        const int endSide = k < pairs.size() ? pairs[k].second : -1;
        while (ib < restBase.size() && restBase[ib] != endBase)
            gapBase.push_back(restBase[ib++]);
        while (is < restSide.size() && restSide[is] != endSide)
            gapSide.push_back(restSide[is++]);
        // Steps over the matched pair that closes this gap.
        ++ib;
        ++is;
        pairBySimilarity(gapBase, gapSide, base, side, matching);
    }
    // Moves: equal buttons left over on both.
    QMultiHash<size_t, int> unmatchedBase;
    // Runs after the pairing by similarity, so it sees just the buttons that neither an equal
    // neighbour nor a similar one in the same gap has taken.
    for (int b : restBase)
        if (matching.baseToSide[size_t(b)] < 0)
            unmatchedBase.insert(baseKeys[b].definition ^ (baseKeys[b].image << 1), b);
    for (int s : restSide) {
        if (matching.sideToBase[size_t(s)] >= 0)
            continue;
        const size_t h = sideKeys[s].definition ^ (sideKeys[s].image << 1);
        for (auto it = unmatchedBase.find(h); it != unmatchedBase.end() && it.key() == h; ++it) {
            // The combined hash merely finds candidates; the whole key decides.
            if (baseKeys[*it] == sideKeys[s]) {
                matching.pair(*it, s);
                // A base button is used up by its first match, so of two equal copies on the side
                // the second needs another base button or counts as new.
                unmatchedBase.erase(it);
                break;
            }
        }
    }
    return matching;
}

// Which matched base buttons keep their order on a side (the longest run
// of them in increasing base order); the others moved.
std::vector<bool> keptInOrder(const Matching &matching, qsizetype baseCount)
{
    std::vector<int> sequence; // base indices, in the side's order
    for (int b : matching.sideToBase)
        if (b >= 0)
            sequence.push_back(b);
    // For base 0 1 2 3 and a side in the order 1 2 3 0, the run 1 2 3 is built first. The last 0
    // replaces the first tail without making the run longer, so 1, 2 and 3 are kept and 0 is the
    // one that moved.
    std::vector<int> tailsAt;  // index into sequence of the smallest tail of each length
    std::vector<int> previous(sequence.size(), -1);
    for (size_t i = 0; i < sequence.size(); ++i) {
        const auto place = std::lower_bound(tailsAt.begin(), tailsAt.end(), sequence[i],
                                            [&](int at, int value) { return sequence[size_t(at)] < value; });
        // The link to the predecessor is fixed here, so a later replacement in tailsAt does not
        // disturb a run already built on the old entry.
        if (place != tailsAt.begin())
            previous[i] = *(place - 1);
        if (place == tailsAt.end())
            tailsAt.push_back(int(i));
        else
            *place = int(i);
    }
    std::vector<bool> kept(size_t(baseCount), false);
    // Goes back from the end of the longest run through its predecessors; -1 ends it, also when
    // nothing was matched.
    for (int at = tailsAt.empty() ? -1 : tailsAt.back(); at >= 0; at = previous[size_t(at)])
        kept[size_t(sequence[size_t(at)])] = true;
    return kept;
}

// What a side puts after each base button it kept in order: slot k + 1
// follows base button k, slot 0 comes first. Entries are the side's indices
// of its new and moved buttons.
std::vector<std::vector<int>> slotsOf(const Matching &matching, const std::vector<bool> &kept, qsizetype baseCount)
{
    // With base 0 1 2 3 and the side in the order 1 2 3 0, the moved button 0 lands in slot 4,
    // behind base button 3. The slot never goes back, since the kept buttons come in increasing
    // base order.
    std::vector<std::vector<int>> after(size_t(baseCount) + 1);
    size_t slot = 0;
    for (size_t s = 0; s < matching.sideToBase.size(); ++s) {
        const int b = matching.sideToBase[s];
        if (b >= 0 && kept[size_t(b)])
            slot = size_t(b) + 1;
        else
            after[slot].push_back(int(s));
    }
    return after;
}

// Where a base button is put out: nowhere, at its own place in the base, or where mine or theirs
// moved it.
enum class Place { Gone, Base, Mine, Theirs };

} // namespace

ToolbarVersion ToolbarVersionOfFiles(const QString &definitionPath)
{
    ToolbarArrays arrays;
    ReadToolbarFile(definitionPath, arrays);
    CopyWorkArrays(arrays);
    ToolbarVersion version{arrays.EditHeader, ButtonsOfToolbar(arrays, StripPathOfDefinition(definitionPath))};
    // Noted separately from the buttons, so that the merge can tell pictures that were not in the
    // strip from pictures that were changed.
    version.unreadFrom = FirstUnreadPicture(ReadStrip(StripPathOfDefinition(definitionPath)),
                                            int(version.buttons.size()));
    return version;
}

ToolbarVersion ToolbarVersionOfBytes(const QByteArray &definition, const std::optional<QByteArray> &strip)
{
    ToolbarArrays arrays;
    ReadToolbarDocument(ProfileDocument::fromBytes(definition), arrays);
    CopyWorkArrays(arrays);
    // Without strip bytes the picture stays null: the buttons below get the default image and
    // unreadFrom becomes 0, so the merge does not take those images for edits.
    const QImage image = strip ? DecodeBmp(*strip) : QImage();
    ToolbarVersion version{arrays.EditHeader, {}};
    // The count in the header may differ from the number of definitions held; the smaller one
    // keeps the index below inside the list.
    const int n = std::min<int>(ButtonCount(arrays.EditHeader.NUM), int(arrays.EditButtons.size()));
    version.unreadFrom = FirstUnreadPicture(image, n);
    for (int i = 0; i < n; ++i)
        version.buttons.append(
            {arrays.EditButtons[i], image.isNull() ? DefaultButtonImage() : ButtonImageOfStrip(image, i)});
    return version;
}

// Returns the index of the first button without a picture, or -1 if the strip covers them all. A
// strip three cells wide gives 3 for five buttons and -1 for three; a null or too low strip gives
// 0.
int FirstUnreadPicture(const QImage &strip, int buttons)
{
    if (strip.isNull() || strip.height() < ButtonImageHeight)
        return 0;
    // Rounds down, so a cell cut off at the right edge does not count as a picture.
    const int cells = strip.width() / ButtonImageWidth;
    return cells >= buttons ? -1 : cells;
}

double ButtonSimilarity(const ToolbarButton &a, const ToolbarButton &b)
{
    const DefinitionParts pa = partsOf(a.definition);
    const DefinitionParts pb = partsOf(b.definition);
    // The picture weighs as much as two parts, which makes six points with the four parts. Buttons
    // that differ in the bubble help alone score 5/6, those that differ in the picture alone 4/6.
    int equal = a.image == b.image ? 2 : 0;
    for (size_t i = 0; i < pa.size(); ++i)
        if (pa[i] == pb[i])
            ++equal;
    return equal / 6.0;
}

// Matches both sides to the base, decides for each base button what becomes of it and where it
// goes, and then puts the result out slot by slot. Where the sides disagree the result holds mine,
// and the conflict keeps both versions for SettleMerge() to choose from.
ToolbarMerge MergeToolbars(const ToolbarVersion &base, const ToolbarVersion &mine, const ToolbarVersion &theirs)
{
    ToolbarMerge merge;
    // The header, field by field.
    merge.header = mine.header;
    const struct
    {
        QString ToolbarHeaderTexts::*field;
        MergeConflict::Kind kind;
    } fields[] = {{&ToolbarHeaderTexts::DESC, MergeConflict::Kind::Description},
                  {&ToolbarHeaderTexts::VISIBLE, MergeConflict::Kind::Visible},
                  {&ToolbarHeaderTexts::HELP, MergeConflict::Kind::Help}};
    // Header conflicts are appended before those of the buttons, and merge.header keeps mine's
    // text for them.
    for (const auto &f : fields) {
        QString m;
        QString t;
        if (mergePart(base.header.*f.field, mine.header.*f.field, theirs.header.*f.field, &m, &t)) {
            merge.header.*f.field = m;
            continue;
        }
        MergeConflict c;
        c.kind = f.kind;
        c.baseText = base.header.*f.field;
        c.mineText = m;
        c.theirsText = t;
        merge.conflicts.append(c);
    }

    // Mine carries the base's ids when it is the window's own toolbar.
    bool byId = !base.buttons.isEmpty();
    // A single id of 0 in the base turns matching by id off altogether; mine is then aligned by
    // content, as theirs is in either case.
    for (const ToolbarButton &b : base.buttons)
        byId = byId && b.id != 0;
    // A side whose pictures could not be read is matched by its
    // definitions alone, and its pictures count as the base's.
    const QList<Key> baseKeys = keysOf(base.buttons);
    const bool mineUnread = mine.unreadFrom >= 0;
    const bool theirsUnread = theirs.unreadFrom >= 0;
    const QList<Key> mineKeys = keysOf(mine.buttons, !mineUnread);
    const QList<Key> theirsKeys = keysOf(theirs.buttons, !theirsUnread);
    // The base needs keys without pictures as well when a side is matched without them: a picture
    // hash on one end and 0 on the other would keep equal buttons apart.
    const Matching m = matchSide(base, mineUnread ? keysOf(base.buttons, false) : baseKeys, mine, mineKeys, byId);
    const Matching t = matchSide(base, theirsUnread ? keysOf(base.buttons, false) : baseKeys, theirs, theirsKeys, false);
    const qsizetype n = base.buttons.size();
    const std::vector<bool> mineKept = keptInOrder(m, n);
    const std::vector<bool> theirsKept = keptInOrder(t, n);

    // Each base button: where it goes, and what it becomes.
    std::vector<Place> place(static_cast<size_t>(n), Place::Gone);
    std::vector<MergedButton> merged(static_cast<size_t>(n));
    std::vector<MergeConflict> conflictOf(static_cast<size_t>(n));
    for (qsizetype k = 0; k < n; ++k) {
        const int mi = m.baseToSide[size_t(k)];
        const int ti = t.baseToSide[size_t(k)];
        const ToolbarButton &b = base.buttons[k];
        MergedButton &out = merged[size_t(k)];
        // Kept for buttons in conflict too: ToolbarDocument::merge() uses it to give the button's
        // id to its counterpart in theirs.
        out.theirsIndex = ti;
        // Deleted on both sides: the place stays Gone and there is no conflict.
        if (mi < 0 && ti < 0)
            continue;
        // If both sides moved the button, mine's place wins. A side that deleted it has no say in
        // the place.
        const Place moved = mi >= 0 && !mineKept[size_t(k)]   ? Place::Mine
                            : ti >= 0 && !theirsKept[size_t(k)] ? Place::Theirs
                                                                : Place::Base;
        MergeConflict c;
        c.base = b;
        if (mi < 0 || ti < 0) {
            // Deleted on one side: gone, unless the other side changed it.
            const bool mineGone = mi < 0;
            ToolbarButton kept = mineGone ? theirs.buttons[ti] : mine.buttons[mi];
            // A picture that could not be read is replaced by the base's, so that it does not pass
            // for an edit that would bring the deleted button back.
            if ((mineGone ? theirs : mine).pictureUnread(mineGone ? ti : mi))
                kept.image = b.image;
            // Not changed by the side that still has it, so the deletion stands and the place
            // stays Gone, even if that side moved the button.
            if (kept == b)
                continue;
            // The version of the deleting side is left empty. If that side is chosen,
            // SettleMerge() finds no button and drops it.
            c.kind = mineGone ? MergeConflict::Kind::DeletedByMine : MergeConflict::Kind::DeletedByTheirs;
            (mineGone ? c.theirs : c.mine) = kept;
            if (!mineGone)
                c.mine->id = mine.buttons[mi].id;
            else
                c.theirs->id = 0;
            out.button = kept;
            // Ids are taken from mine alone; a button that comes from theirs gets 0.
            out.button.id = mineGone ? 0 : mine.buttons[mi].id;
            place[size_t(k)] = moved;
            // Any value from 0 up marks a conflict until emitBase() puts the real index in.
            out.conflict = 0; // numbered below
            conflictOf[size_t(k)] = c;
            continue;
        }
        ToolbarButton mb = mine.buttons[mi];
        ToolbarButton tb = theirs.buttons[ti];
        if (mine.pictureUnread(mi))
            mb.image = b.image;
        if (theirs.pictureUnread(ti))
            tb.image = b.image;
        place[size_t(k)] = moved;
        // Both choices carry mine's id, so the button keeps it whichever side is chosen.
        ToolbarButton mineChoice{QString(), QImage(), mb.id};
        ToolbarButton theirsChoice{QString(), QImage(), mb.id};
        bool clean = true;
        if (!mergePart(b.definition, mb.definition, tb.definition, &mineChoice.definition, &theirsChoice.definition)) {
            // Both changed the definition: merge its parts.
            const DefinitionParts pb = partsOf(b.definition);
            const DefinitionParts pm = partsOf(mb.definition);
            const DefinitionParts pt = partsOf(tb.definition);
            DefinitionParts rm;
            DefinitionParts rt;
            // If mine changed the bubble help and theirs the full help, both changes are taken and
            // there is no conflict. mergePart() stands before clean in the condition, since it
            // must fill the results of the later parts even after one has failed.
            for (size_t i = 0; i < pb.size(); ++i)
                clean = mergePart(pb[i], pm[i], pt[i], &rm[i], &rt[i]) && clean;
            mineChoice.definition = joined(rm);
            theirsChoice.definition = joined(rt);
        }
        const bool imageSame = mb.image == tb.image;
        if (imageSame) {
            mineChoice.image = theirsChoice.image = mb.image;
        } else {
            clean = mergePart(b.image, mb.image, tb.image, &mineChoice.image, &theirsChoice.image) && clean;
        }
        // Parts that merged are the same in both choices, so choosing a side decides just the
        // parts in dispute.
        out.button = mineChoice;
        if (!clean) {
            c.kind = MergeConflict::Kind::Button;
            c.mine = mineChoice;
            c.theirs = theirsChoice;
            c.theirs->id = mb.id;
            out.conflict = 0;
            conflictOf[size_t(k)] = c;
        }
    }

    // Conflicts are numbered as their buttons are put out, so they follow the order of the merged
    // toolbar, and the position is the button's index in it.
    auto emitBase = [&](int k) {
        MergedButton out = merged[size_t(k)];
        if (out.conflict >= 0) {
            MergeConflict c = conflictOf[size_t(k)];
            c.position = int(merge.buttons.size());
            out.conflict = int(merge.conflicts.size());
            merge.conflicts.append(c);
        }
        merge.buttons.append(out);
    };
    const auto mineSlots = slotsOf(m, mineKept, n);
    const auto theirsSlots = slotsOf(t, theirsKept, n);
    // Each slot gives its base button, then what mine put behind it, then what theirs did. With
    // base A B, X added after A by mine and Y by theirs, the result is A X Y B. A slot is worked
    // through even if its base button is gone, so what was added behind that button is not lost.
    for (qsizetype slot = 0; slot <= n; ++slot) {
        if (slot > 0 && place[size_t(slot - 1)] == Place::Base)
            emitBase(int(slot - 1));
        const std::vector<int> &ms = mineSlots[size_t(slot)];
        const std::vector<int> &ts = theirsSlots[size_t(slot)];
        // The same new button added at one place on both sides is added once.
        std::vector<int> twinOfMine(ms.size(), -1);
        std::vector<bool> theirsTwinned(ts.size(), false);
        for (size_t j = 0; j < ts.size(); ++j) {
            if (t.sideToBase[size_t(ts[j])] >= 0)
                continue;
            for (size_t i = 0; i < ms.size(); ++i) {
                // The keys rule out most pairs cheaply before the buttons themselves are compared.
                // Each button of mine is twinned once, so if theirs added two copies and mine one,
                // the second copy is still added.
                if (twinOfMine[i] < 0 && m.sideToBase[size_t(ms[i])] < 0 && mineKeys[ms[i]] == theirsKeys[ts[j]]
                    && mine.buttons[ms[i]] == theirs.buttons[ts[j]]) {
                    twinOfMine[i] = ts[j];
                    theirsTwinned[j] = true;
                    break;
                }
            }
        }
        for (size_t i = 0; i < ms.size(); ++i) {
            const int b = m.sideToBase[size_t(ms[i])];
            if (b >= 0) {
                // A moved button can stand in the slots of both sides; place lets just one of them
                // put it out, so it does not appear twice.
                if (place[size_t(b)] == Place::Mine)
                    emitBase(b);
                continue;
            }
            MergedButton out;
            out.button = mine.buttons[ms[i]];
            // The twin's index in theirs, or -1 if mine alone added the button.
            out.theirsIndex = twinOfMine[i];
            merge.buttons.append(out);
        }
        for (size_t j = 0; j < ts.size(); ++j) {
            const int b = t.sideToBase[size_t(ts[j])];
            if (b >= 0) {
                if (place[size_t(b)] == Place::Theirs)
                    emitBase(b);
                continue;
            }
            if (theirsTwinned[j])
                continue;
            MergedButton out;
            out.button = theirs.buttons[ts[j]];
            out.button.id = 0;
            out.theirsIndex = ts[j];
            merge.buttons.append(out);
        }
    }
    return merge;
}

SettledMerge SettleMerge(const ToolbarMerge &merge, const QList<MergeSide> &choices)
{
    // A conflict without a choice falls to mine, so an empty list of choices settles everything
    // that way.
    auto choice = [&](int i) { return i < choices.size() ? choices[i] : MergeSide::Mine; };
    SettledMerge settled;
    settled.version.header = merge.header;
    for (int i = 0; i < merge.conflicts.size(); ++i) {
        const MergeConflict &c = merge.conflicts[i];
        const QString &text = choice(i) == MergeSide::Mine ? c.mineText : c.theirsText;
        switch (c.kind) {
        case MergeConflict::Kind::Description:
            settled.version.header.DESC = text;
            break;
        case MergeConflict::Kind::Visible:
            settled.version.header.VISIBLE = text;
            break;
        case MergeConflict::Kind::Help:
            settled.version.header.HELP = text;
            break;
        // Conflicts about buttons are settled in the loop below, through the index each merged
        // button holds.
        default:
            break;
        }
    }
    for (const MergedButton &b : merge.buttons) {
        if (b.conflict < 0) {
            settled.version.buttons.append(b.button);
            settled.theirsIndex.append(b.theirsIndex);
            continue;
        }
        const MergeConflict &c = merge.conflicts[b.conflict];
        const std::optional<ToolbarButton> &chosen = choice(b.conflict) == MergeSide::Mine ? c.mine : c.theirs;
        // The chosen side deleted the button. Nothing is added to theirsIndex either, as its
        // entries must stay in step with the buttons.
        if (!chosen)
            continue;
        settled.version.buttons.append(*chosen);
        settled.theirsIndex.append(b.theirsIndex);
    }
    return settled;
}

QList<ToolbarDifference> CompareToolbars(const ToolbarVersion &first, const ToolbarVersion &second)
{
    using Kind = ToolbarDifference::Kind;
    QList<ToolbarDifference> differences;
    if (first.header.DESC != second.header.DESC)
        differences.append({Kind::Description});
    if (first.header.VISIBLE != second.header.VISIBLE)
        differences.append({Kind::Visible});
    if (first.header.HELP != second.header.HELP)
        differences.append({Kind::Help});
    const QList<Key> firstKeys = keysOf(first.buttons);
    const QList<Key> secondKeys = keysOf(second.buttons);
    // Ids are not used here, so two versions read from files compare just as well as the shown
    // one.
    const Matching matching = matchSide(first, firstKeys, second, secondKeys, false);
    const std::vector<bool> kept = keptInOrder(matching, first.buttons.size());
    // A matched button is listed once at most, and a change goes before a move: one that was both
    // changed and moved appears as Changed. The index is -1 on the side that lacks the button.
    for (int k = 0; k < first.buttons.size(); ++k) {
        const int s = matching.baseToSide[size_t(k)];
        if (s < 0)
            differences.append({Kind::OnlyInFirst, k, -1});
        else if (!(first.buttons[k] == second.buttons[s]))
            differences.append({Kind::Changed, k, s});
        else if (!kept[size_t(k)])
            differences.append({Kind::Moved, k, s});
    }
    for (int s = 0; s < second.buttons.size(); ++s)
        if (matching.sideToBase[size_t(s)] < 0)
            differences.append({Kind::OnlyInSecond, -1, s});
    return differences;
}
