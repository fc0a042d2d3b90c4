// The bug reporter for internal consistency checks: shows a box asking the user
// to note the code for a bug report, then the caller goes on.
#pragma once

// file: a source name or path (only the part after the last separator is shown).
void ReportBug(const char* file, int line);
