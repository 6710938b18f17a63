/*
 * Keeps a shot count that changes by signed amounts and returns to its waking value.
 */
#include "turret/Turret.h"

#include <algorithm>

FW_REGISTER_COMPONENT(Turret)

void Turret::Awake() { _initialAmmoAmount = ammoAmount; }

// With 25 left, -1 gives 24; with 0 left, -1 still gives 0.
void Turret::UpdateAmmoAmount(int32_t value) { ammoAmount = std::max(0, ammoAmount + value); }

void Turret::ResetAmmoAmount() { ammoAmount = _initialAmmoAmount; }
