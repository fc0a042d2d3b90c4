/*
 * Builds events on WaitableObject: setting and resetting look the object up from its handle, and
 * give FALSE when the lookup finds no event.
 */
#include "base/Event.h"

#include "base/WaitableObject.h"

namespace {

class EventObject : public WaitableObject {
public:
    // The base gets the flag inverted, so a manual-reset event passes false.
    EventObject(bool manualReset, bool initialState) : WaitableObject(!manualReset, initialState) {}
};

}  // namespace

HANDLE CreateEvent(LPVOID, BOOL manualReset, BOOL initialState, LPCTSTR)
{
    return NewHandle(std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event)
{
    auto object = HandleObjectOf<EventObject>(event);
    if (!object) return FALSE;
    object->Signal();
    return TRUE;
}

BOOL ResetEvent(HANDLE event)
{
    auto object = HandleObjectOf<EventObject>(event);
    if (!object) return FALSE;
    object->Reset();
    return TRUE;
}
