#pragma once
// A game header.
