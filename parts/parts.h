// The eight scenes of the show, in show order.
#pragma once
#include <memory>

#include "core/demo_part.h"
#include "core/sequencer.h"

std::unique_ptr<DemoPart> MakePartOne();
std::unique_ptr<DemoPart> MakePartTwo();
std::unique_ptr<DemoPart> MakePartThree();
std::unique_ptr<DemoPart> MakePartFour();
std::unique_ptr<DemoPart> MakePartFive();
std::unique_ptr<DemoPart> MakePartSix();
std::unique_ptr<DemoPart> MakePartSeven();
std::unique_ptr<DemoPart> MakePartEight();

// The constructors of all eight, for the sequencer.
PartFactories ShowParts();
