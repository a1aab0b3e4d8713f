// Angle units. The engine turns angles in 1/256 of a turn into radians with pi taken as
// 3.1415926; the scenes' own trigonometry takes pi as 3.141592653589. These exact doubles
// are part of every pinned picture.
#pragma once

constexpr double kEngineAngle = 0.0245436921875;          // 3.1415926 / 128
constexpr double kSceneAngle = 0.024543692606164062;      // 3.141592653589 / 128
constexpr double kSceneAngle2 = 0.049087385212328125;     // 3.141592653589 / 64

// Fractions of a turn in radians, pi taken as 3.141592653589 as in the scenes' angles.
constexpr double kTurnOver5 = 1.2566370614356002;    // 2 pi / 5
constexpr double kTurnOver16 = 0.392699081698625;    // 2 pi / 16
constexpr double kTurnOver20 = 0.31415926535890004;  // 2 pi / 20
constexpr double kTurnOver32 = 0.1963495408493125;   // 2 pi / 32
constexpr double kTurnOver40 = 0.15707963267945002;  // 2 pi / 40
constexpr double kTurnOver64 = 0.09817477042465625;  // 2 pi / 64
