// The program's entry point: the framework runs the one application object.
#include "core/PlumwickApp.h"

CPlumwickApp theApp;

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
