#include "commands/scEasterEgg.h"

C_scEasterEgg::C_scEasterEgg()
    : CSlashCommand("EasterEgg", {}, "(requires 16-bit colour display, switch mode to that first)")
{
}

int C_scEasterEgg::Execute(CVariable*, const CString&, const CString&, COutputBuffer*,
                           CVariable*)
{
    // The effect drew straight into a full-screen display surface, which this system does not
    // hand out: refusing shows the help text, as on a display the effect cannot use.
    return 0;
}
