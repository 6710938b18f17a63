#pragma once

namespace fw {
class Transform;
}

// Something that takes damage from an instigator (the player, hit by enemies).
class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void ApplyDamage(float damage, fw::Transform& instigator) = 0;
};
