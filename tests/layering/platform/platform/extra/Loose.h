#pragma once
// A folder the platform's layering does not list.
