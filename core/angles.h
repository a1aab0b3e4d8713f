// Angle units. The engine turns angles in 1/256 of a turn into radians with pi taken as
// 3.1415926; the scenes' own trigonometry takes pi as 3.141592653589. These exact doubles
// are part of every pinned picture.
#pragma once

constexpr double kEngineAngle = 0.0245436921875;          // 3.1415926 / 128
constexpr double kSceneAngle = 0.024543692606164062;      // 3.141592653589 / 128
constexpr double kSceneAngle2 = 0.049087385212328125;     // 3.141592653589 / 64
