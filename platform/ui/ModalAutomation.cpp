/*
 * Keeps two process-wide atomic settings, the automation pointer and the interactive switch, and
 * combines them with the display's name to decide how modal interfaces run.
 */
#include "ui/ModalAutomation.h"

#include "display/Display.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

std::atomic<ModalAutomation*> g_automation{nullptr};
std::atomic<bool> g_interactive{false};

}  // namespace

void SetModalAutomation(ModalAutomation* automation)
{
    g_automation = automation;
}

ModalAutomation* GetModalAutomation()
{
    return g_automation.load();
}

bool ModalIsAutomated()
{
    // Interactive mode wins even when an automation is set.
    if (g_interactive)
        return false;
    return GetModalAutomation() || std::strcmp(GetDisplay().Name(), "headless") == 0;
}

bool ModalBoxesShown()
{
    return g_interactive || std::strcmp(GetDisplay().Name(), "headless") != 0;
}

void SetModalInteractive(bool interactive)
{
    g_interactive = interactive;
}

void ReportUnansweredModal(const char* kind, const char* caption)
{
    // A null caption is printed as empty, since %s needs a valid string.
    fprintf(stderr, "kestrin: %s \"%s\" had no answer and was closed\n", kind, caption ? caption : "");
}
