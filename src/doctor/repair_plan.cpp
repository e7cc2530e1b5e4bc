// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doctor/repair_plan.h"

#include "platform/file_names.h"

#include <algorithm>

namespace {

// Turns problems into repairs and carries the repairs out. PlanRepairs maps each problem to its
// repair through RepairOf, gathers them per toolbar or, for leftovers without a toolbar, per
// folder, and then drops those that could do nothing. A caller may ask changesButtons and take
// toolbars out with leaveOut before it hands the plan to MakeRepairs, which recovers interrupted
// saves before it repairs anything else. Planning only reads the lists of problems; the disk is
// written in the last step.
QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // The slash of "/t.def" is at index 0, and left(0) would give an empty path, so the root is
    // returned by name.
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

} // namespace

std::optional<RepairKind> RepairOf(ProblemKind kind)
{
    switch (kind) {
    case ProblemKind::SaveUnfinished:
    case ProblemKind::SaveLeftover:
        return RepairKind::RecoverSave;
    case ProblemKind::StripMissing:
        return RepairKind::MakeStrip;
    case ProblemKind::StripTooNarrow:
        return RepairKind::GrowStrip;
    case ProblemKind::NumMissing:
    case ProblemKind::NumNotANumber:
    case ProblemKind::NumNegative:
    case ProblemKind::NumTooLarge:
    case ProblemKind::NumBeyondKeys:
        return RepairKind::SetNum;
    case ProblemKind::KeyMissing:
        return RepairKind::Renumber;
    default:
        return std::nullopt;
    }
}

bool RepairPlan::changesButtons() const
{
    for (const ToolbarRepairs &t : toolbars) {
        for (const RepairKind kind : t.repairs) {
            if (!InfoOf(kind).safe)
                return true;
        }
    }
    return false;
}

bool RepairPlan::leaveOut(const QString &definitionPath)
{
    const qsizetype before = toolbars.size();
    // PlanRepairs matches toolbars by the exact text of the path; here another spelling of the
    // same file has to match too.
    toolbars.removeIf([&](const ToolbarRepairs &t) { return sameFilePath(t.toolbar, definitionPath); });
    return toolbars.size() != before;
}

RepairPlan PlanRepairs(const QList<Problem> &found, const QList<Problem> &selected)
{
    RepairPlan plan;
    const bool safeOnly = selected.isEmpty();
    for (const Problem &p : safeOnly ? found : selected) {
        const std::optional<RepairKind> repair = RepairOf(p.kind);
        // An explicit choice lets an unsafe repair through; the default run does not.
        if (!repair || (safeOnly && !InfoOf(*repair).safe))
            continue;
        if (p.toolbar.isEmpty()) {
            // Only the leftovers of a save have a repair without a toolbar.
            if (*repair == RepairKind::RecoverSave && !plan.recoverFolders.contains(folderOf(p.file)))
                plan.recoverFolders.append(folderOf(p.file));
            continue;
        }
        auto t = std::find_if(plan.toolbars.begin(), plan.toolbars.end(),
                              [&](const ToolbarRepairs &r) { return r.toolbar == p.toolbar; });
        if (t == plan.toolbars.end())
            t = plan.toolbars.insert(plan.toolbars.end(), ToolbarRepairs{p.toolbar, {}});
        // A set, so several problems with one remedy, such as two about NUM, give one repair.
        t->repairs.insert(*repair);
    }
    // The strip repairs and renumbering wait for a NUM that is a plain
    // count: on a toolbar whose NUM is not one, they come only with set-num
    // (otherwise they would do nothing).
    const auto numIsNoCount = [&](const QString &toolbar) {
        // Looks in everything found, not in the selection: a user who chose only the missing strip
        // did not choose the missing NUM, yet it still blocks make-strip.
        return std::any_of(found.cbegin(), found.cend(), [&](const Problem &p) {
            return p.toolbar == toolbar
                   && (p.kind == ProblemKind::NumMissing || p.kind == ProblemKind::NumNotANumber
                       || p.kind == ProblemKind::NumNegative || p.kind == ProblemKind::NumTooLarge);
        });
    };
    for (ToolbarRepairs &t : plan.toolbars) {
        if (!t.repairs.contains(RepairKind::SetNum) && numIsNoCount(t.toolbar)) {
            for (const RepairKind waiting : {RepairKind::MakeStrip, RepairKind::GrowStrip, RepairKind::Renumber})
                t.repairs.remove(waiting);
        }
    }
    // The step above can leave a toolbar with no repair; dropping it keeps isEmpty true for a plan
    // with nothing to do.
    plan.toolbars.removeIf([](const ToolbarRepairs &t) { return t.repairs.isEmpty(); });
    return plan;
}

RepairOutcome MakeRepairs(DoctorRun &run, const RepairPlan &plan)
{
    RepairOutcome outcome;
    for (const QString &folder : plan.recoverFolders)
        outcome += RepairFolder(run, folder, {RepairKind::RecoverSave});
    // The toolbars whose saves are to be recovered go first: any other
    // toolbar of their folder waits for that.
    for (const bool recovering : {true, false}) {
        for (const ToolbarRepairs &t : plan.toolbars) {
            // Each toolbar passes in exactly one of the two rounds, with its whole set of repairs.
            if (t.repairs.contains(RepairKind::RecoverSave) != recovering)
                continue;
            RepairOutcome own = RepairPath(run, t.toolbar, t.repairs);
            // Replaces whatever toolbar RepairPath set, so failures are filed under the path used
            // in the plan.
            for (Problem &failure : own.failures)
                failure.toolbar = t.toolbar;
            outcome += own;
        }
    }
    return outcome;
}
