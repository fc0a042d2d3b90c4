/*
 * Supplies only another word and help text; C_scRaw parses, checks and sends.
 */
#include "commands/scQuote.h"

C_scQuote::C_scQuote()
    : C_scRaw("quote", "This command is used to send raw commands to the server, usually ones that Kestrin "
                       "doesn't directly support. To use: \"/quote message that goes to server\" ")
{
}
