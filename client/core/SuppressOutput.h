// The process-wide output suppression counter: while it is non-zero every
// text pane drops what is written to it. Scripts raise and lower it.
#pragma once

extern int g_suppressOutput;
