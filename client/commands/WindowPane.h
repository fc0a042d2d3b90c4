// The text pane of a document window, for commands that write into a window they found.
#pragma once

class COutputWnd;
class CWnd;

// The window's first child that is a text pane, or null.
COutputWnd* OutputPaneOf(CWnd* window);
