/*
 * Keeps a stack of running calls and a second stack with one entry for each chain. Link's
 * constructor pushes and its destructor pops, so Links must end in the reverse order of their
 * making. Aborts and command errors go to the last chain, or to g_loose when there is none.
 */
#include "script/ScriptChain.h"

#include "core/ReportBug.h"

#include <vector>

namespace {

struct Chain {
    bool aborted = false;
    CString reason;
    CString commandError;
    COutputBuffer* outermost = nullptr;
};

struct Frame {
    COutputBuffer* sink;
    bool startsChain;
};

// The calls in progress, innermost last, and the chains of those that started one. Scripts run
// on the GUI thread only.
std::vector<Frame> g_frames;
std::vector<Chain> g_chains;
// What an interpreter run outside any function call (a plug-in's, say) is marked with.
Chain g_loose;

Chain& Innermost()
{
    return g_chains.empty() ? g_loose : g_chains.back();
}

}  // namespace

ScriptChain::Link::Link(COutputBuffer* callerOutput, COutputBuffer* sink)
{
    // Asked before the new frame is pushed, because Continues compares with the caller's sink in
    // the last frame.
    const bool starts = !Continues(callerOutput);
    if (starts) {
        g_chains.emplace_back();
        g_chains.back().outermost = callerOutput;
    }
    g_frames.push_back({sink, starts});
}

ScriptChain::Link::~Link()
{
    if (g_frames.empty()) {
        ReportBug("ScriptChain", __LINE__);
        return;
    }
    // A call that started its chain takes the chain's state with it. One that joined clears just
    // the command error, so that its caller does not take it for its own; an abort stays set for
    // the callers.
    if (g_frames.back().startsChain && !g_chains.empty())
        g_chains.pop_back();
    else
        Innermost().commandError.Empty();
    g_frames.pop_back();
}

bool ScriptChain::Continues(COutputBuffer* callerOutput)
{
    return callerOutput && !g_frames.empty() && g_frames.back().sink == callerOutput;
}

COutputBuffer* ScriptChain::Outermost()
{
    return g_chains.empty() ? nullptr : g_chains.back().outermost;
}

void ScriptChain::Abort(const CString& reason)
{
    Chain& chain = Innermost();
    chain.aborted = true;
    chain.reason = reason;
}

bool ScriptChain::Aborted()
{
    return Innermost().aborted;
}

CString ScriptChain::TakeReason()
{
    Chain& chain = Innermost();
    CString reason = chain.reason;
    chain.reason.Empty();
    return reason;
}

void ScriptChain::ResetLoose()
{
    g_loose = Chain();
}

bool ScriptChain::Fail(COutputBuffer* commandSink, const CString& error)
{
    if (!Continues(commandSink))
        return false;
    Chain& chain = Innermost();
    // The first error is kept until it is taken; later ones are dropped.
    if (chain.commandError.IsEmpty())
        chain.commandError = error;
    return true;
}

CString ScriptChain::TakeCommandError()
{
    Chain& chain = Innermost();
    CString error = chain.commandError;
    chain.commandError.Empty();
    return error;
}
