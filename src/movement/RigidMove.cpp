/*
 * Registers RigidMove as a component; it defines no behaviour here.
 */
#include "movement/RigidMove.h"

FW_REGISTER_COMPONENT(RigidMove)
