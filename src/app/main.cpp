#include "toolkit/PlaceholderWindow.h"

int main(int argc, char** argv)
{
    return toolkit::RunPlaceholderWindow(argc, argv);
}
