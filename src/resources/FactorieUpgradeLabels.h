#pragma once
// The factory's upgrade pad as the factory sees it: the labels it refreshes after an upgrade. The pad
// itself (`FactorieUpgrade`, economy/) builds on the factory, so the factory knows it only through
// this class, which the pad derives from.

#include "platform/object/Component.h"

class FactorieUpgradeLabels : public fw::Behaviour {
public:
    virtual void ValidateContent() = 0;
};
