// The striding figure of scenes four and eight: its limbs, found by name in the scene it was
// loaded into, and the turn of a limb that may be missing.
#pragma once
#include "engine/scene.h"

// The limbs the scenes turn; a limb the resource lacks stays nullptr and is never turned.
struct FigureRig {
    SceneObject *torso = nullptr, *head = nullptr;
    SceneObject *leftArm = nullptr, *rightArm = nullptr, *leftHand = nullptr, *rightHand = nullptr;
    SceneObject *leftLeg = nullptr, *rightLeg = nullptr, *leftBottomLeg = nullptr, *rightBottomLeg = nullptr;
};

inline FigureRig FindFigureRig(const Scene& scene) {
    FigureRig f;
    f.torso = scene.FindObject("torso");
    f.head = scene.FindObject("head");
    f.leftArm = scene.FindObject("left arm");
    f.rightArm = scene.FindObject("right arm");
    f.leftHand = scene.FindObject("left hand");
    f.rightHand = scene.FindObject("right hand");
    f.leftLeg = scene.FindObject("left leg");
    f.rightLeg = scene.FindObject("right leg");
    f.leftBottomLeg = scene.FindObject("left bottom leg");
    f.rightBottomLeg = scene.FindObject("right bottom leg");
    return f;
}

// Turns a limb about its own pivot (1/256 turns); nothing for a missing one.
inline void Turn(SceneObject* limb, double ax, double ay, double az) {
    if (limb) limb->RotateObject(ax, ay, az);
}
