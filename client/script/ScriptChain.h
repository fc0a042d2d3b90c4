// ScriptChain: the script function calls in progress and the chains they form. A function that a
// running function calls - by name in an expression, or through a command line it issues - hands
// the callee the sink it writes to, and the callee joins its chain. Every other call (typed, a
// reaction, a timer, a menu item, also one that runs from the loop of a box that a script waits
// in) starts a chain of its own. A chain that runs away is stopped as a whole, and only that
// chain: the script that waits beneath it goes on.
//
// Built-in commands that a script issues report through the chain too: an error or the Pause key
// met inside a long built-in ends the script that issued it, as an error of its own would.
#pragma once

#include "base/String.h"

class COutputBuffer;

class ScriptChain {
public:
    // One function call in progress, for as long as it lives. callerOutput is where the caller
    // writes; sink where this call writes (what it hands the functions it calls).
    class Link {
    public:
        Link(COutputBuffer* callerOutput, COutputBuffer* sink);
        ~Link();
        Link(const Link&) = delete;
        Link& operator=(const Link&) = delete;
    };

    // Whether a call made with this output would join the chain of the innermost call.
    static bool Continues(COutputBuffer* callerOutput);
    // Where the first call of the innermost chain writes (null outside any call).
    static COutputBuffer* Outermost();

    // The innermost chain stops: every function still running in it ends without a further line.
    // Outside any call this marks the run of the interpreter that is going on.
    static void Abort(const CString& reason);
    static bool Aborted();
    // The reason, the first time it is asked for; "" after.
    static CString TakeReason();
    // A run of the interpreter outside any call starts afresh.
    static void ResetLoose();

    // For a built-in command: when the innermost running script issued it (it writes to that
    // script's sink), the error ends that script once the command returns, and true; otherwise
    // false and the command reports it itself.
    static bool Fail(COutputBuffer* commandSink, const CString& error);
    // The error a built-in left for the script that issued it, once; "" when there is none.
    static CString TakeCommandError();
};
