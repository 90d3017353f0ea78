/*
 * Plans and checks the outputs, reads the shared inputs, runs each source and turns the verdicts
 * into a summary, a report and an exit code. With one job the calling thread runs the sources in
 * turn, straight onto the standard channels. With more, workers fill one slot per source while the
 * calling thread empties the slots in source order. FLock guards the counters and the Done flags,
 * and a slot passes from its worker to the calling thread when Done is set.
 */
#include "tools/Pile.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "tools/FileRun.h"
#include "tools/OutputChannel.h"
#include "tools/OutputPaths.h"
#include "tools/Report.h"
#include "tools/TextFiles.h"
#include "tools/Verdict.h"

namespace {

// One source's place in a parallel pile: its buffered output and, once it
// ran, its verdict.
struct TSlot {
    TBufferChannel Out, Err;
    TVerdict Verdict;
    bool Done = false;
};

class TPile {
public:
    // The options and inputs are kept by reference and must outlive the pile. FVerdicts takes its
    // size from FPlans, so FPlans has to stay declared before it.
    TPile(const TRunOptions& options, const TPileInputs& inputs, std::vector<TFilePlan> plans)
        : FOptions(options), FInputs(inputs), FPlans(std::move(plans)), FVerdicts(FPlans.size())
    { }

    // Runs every source; returns the exit code of the worst verdict.
    int Run(int jobs);

private:
    void RunInOrder();
    void RunAtOnce(int jobs);
    void Worker();
    // After a source ran: its verdict line when there are several.
    void Finished(size_t index);
    void Summary();

    const TRunOptions& FOptions;
    const TPileInputs& FInputs;
    const std::vector<TFilePlan> FPlans;
    std::vector<TVerdict> FVerdicts;

    // The parallel pile: sources are taken in order; a worker waits rather
    // than run too far ahead of the source being written out.
    std::vector<std::unique_ptr<TSlot>> FSlots;
    std::mutex FLock;
    std::condition_variable FChanged;
    // FNext is the next source to take, FWritten how many have been written out, and FWindow how
    // far the first may run ahead of the second.
    size_t FNext = 0, FWritten = 0, FWindow = 0;
};

int TPile::Run(int jobs)
{
    // More workers than sources would have nothing to do.
    jobs = std::min<int>(jobs, static_cast<int>(FPlans.size()));
    if (jobs <= 1)
        RunInOrder();
    else
        RunAtOnce(jobs);
    if (FPlans.size() > 1)
        Summary();
    int worst = reHalted;
    TVerdictKind worstKind = vkOk;
    // The order of the verdict kinds ranks them, so a new kind's place in the enumeration decides
    // which exit code wins. A pile without sources keeps reHalted.
    for (const TVerdict& verdict : FVerdicts)
        if (verdict.Kind >= worstKind) {
            worstKind = verdict.Kind;
            worst = ExitCodeOf(verdict.Kind);
        }
    if (!FOptions.Report.empty()) {
        std::vector<TReportRow> rows;
        for (size_t i = 0; i < FPlans.size(); ++i)
            rows.push_back({FPlans[i].Source, FVerdicts[i]});
        try {
            WriteText(FOptions.Report, ReportText(ReportFormatOf(FOptions.Report), rows));
        } catch (const TFileError& e) {
            TStdChannel::Err().WriteLine("vortik-run: " + e.Reason);
            // A report that cannot be written overrides the code the verdicts gave.
            worst = reUsage;
        }
    }
    // Buffered text may fail only now, so the exit code is not final before this flush.
    if (!TStdChannel::Out().Flush())
        worst = reUsage;
    return worst;
}

void TPile::RunInOrder()
{
    for (size_t i = 0; i < FPlans.size(); ++i) {
        FVerdicts[i] = RunFile(FOptions, FInputs, FPlans[i], TStdChannel::Out(), TStdChannel::Err());
        Finished(i);
    }
}

void TPile::RunAtOnce(int jobs)
{
    // All slots exist before the first worker starts, so the vector never grows while workers
    // index it.
    for (size_t i = 0; i < FPlans.size(); ++i)
        FSlots.push_back(std::make_unique<TSlot>());
    // With 4 jobs the window is 64: until source 0 is written out, workers may take sources 0 to
    // 63 but not 64. This limits how many finished outputs wait in buffers.
    FWindow = static_cast<size_t>(jobs) * 16;
    std::vector<std::thread> workers;
    for (int j = 0; j < jobs; ++j)
        workers.emplace_back(&TPile::Worker, this);
    // Each source's output is written out as soon as it and every source
    // before it ran.
    for (size_t i = 0; i < FSlots.size(); ++i) {
        std::unique_lock<std::mutex> lock(FLock);
        FChanged.wait(lock, [&] { return FSlots[i]->Done; });
        // Draining may be slow, so it runs without the lock and workers go on meanwhile. The
        // worker no longer touches a slot once Done is set.
        lock.unlock();
        TSlot& slot = *FSlots[i];
        slot.Out.DrainTo(TStdChannel::Out());
        TStdChannel::Out().Flush();
        slot.Err.DrainTo(TStdChannel::Err());
        FVerdicts[i] = slot.Verdict;
        Finished(i);
        lock.lock();
        // Frees the source's buffers; raising FWritten then moves the window on for waiting
        // workers.
        FSlots[i].reset();
        FWritten = i + 1;
        FChanged.notify_all();
    }
    for (std::thread& worker : workers)
        worker.join();
}

void TPile::Worker()
{
    for (;;) {
        std::unique_lock<std::mutex> lock(FLock);
        // The first condition lets workers leave once every source is taken, whatever the window
        // says.
        FChanged.wait(lock, [&] { return FNext >= FSlots.size() || FNext < FWritten + FWindow; });
        if (FNext >= FSlots.size())
            return;
        const size_t i = FNext++;
        TSlot& slot = *FSlots[i];
        // The run itself needs no lock: this worker alone uses the slot until it sets Done.
        lock.unlock();
        slot.Verdict = RunFile(FOptions, FInputs, FPlans[i], slot.Out, slot.Err);
        lock.lock();
        slot.Done = true;
        // Workers and the calling thread wait on the same condition, so waking just one could wake
        // the wrong one.
        FChanged.notify_all();
    }
}

void TPile::Finished(size_t index)
{
    if (FPlans.size() < 2)
        return;
    // Standard output first, so that a terminal shows the source's output
    // before its verdict.
    TStdChannel::Out().Flush();
    TStdChannel::Err().WriteLine(FPlans[index].Source + ": " + FVerdicts[index].Text);
}

void TPile::Summary()
{
    // Indexed by kind, so kinds must lie between 0 and VerdictKindCount - 1. Counts of 3, 0 and 1
    // list two kinds, parted by a comma.
    int counts[VerdictKindCount] = {};
    for (const TVerdict& verdict : FVerdicts)
        ++counts[verdict.Kind];
    std::string line = std::to_string(FVerdicts.size()) + " sources:";
    const char* separator = " ";
    for (int kind = 0; kind < VerdictKindCount; ++kind)
        if (counts[kind] > 0) {
            line += separator + std::string(SummaryName(static_cast<TVerdictKind>(kind))) + " " +
                std::to_string(counts[kind]);
            separator = ", ";
        }
    TStdChannel::Err().WriteLine(line);
}

} // namespace

int RunPile(const TRunOptions& options)
{
    std::vector<TFilePlan> plans;
    TPileInputs inputs;
    try {
        plans = PlanFiles(options);
        // Outputs are checked before the inputs are read and before any source runs.
        CheckOutputs(options, plans);
        inputs = TPileInputs::Read(options);
    } catch (const TUsageError& e) {
        TStdChannel::Err().WriteLine("vortik-run: " + e.Reason);
        return reUsage;
    } catch (const TFileError& e) {
        TStdChannel::Err().WriteLine("vortik-run: " + e.Reason);
        return reUsage;
    }
    int jobs = options.Jobs;
    // hardware_concurrency may return 0 when the number is unknown; at least one job is needed.
    if (jobs <= 0)
        jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return TPile(options, inputs, std::move(plans)).Run(jobs);
}
