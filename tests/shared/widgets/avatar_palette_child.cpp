// Prints the avatar palette entries of the test's names, for the test to compare with its own.
#include "avatar_palette_indexes.h"

#include <cstdio>

int main()
{
    std::puts(qPrintable(kelza::test::avatarPaletteIndexes()));
    return 0;
}
