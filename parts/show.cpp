/*
 * Hands the sequencer eight scene constructors in show order, calling none itself.
 */
#include "parts/parts.h"

PartFactories ShowParts() {
    return {MakePartOne, MakePartTwo, MakePartThree, MakePartFour,
            MakePartFive, MakePartSix, MakePartSeven, MakePartEight};
}
