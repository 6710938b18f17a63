#pragma once
// A scene holding only the DataContainer, filled with the game's shipped tier records (assets/data),
// for tests of what changes tier on an upgrade signal.

inline constexpr const char* TierDataScene = R"({
  "kind": "scene",
  "objects": [
    { "id": "data", "name": "Data", "components": [
        { "type": "DataContainer", "fields": {
            "factorieDataLvl1": { "asset": "data/factory_level1.json" },
            "factorieDataLvl2": { "asset": "data/factory_level2.json" },
            "factorieDataLvl3": { "asset": "data/factory_level3.json" },
            "sourceLvl": { "asset": "data/ore_bronze.json" },
            "sourceLv2": { "asset": "data/ore_silver.json" },
            "sourceLv3": { "asset": "data/ore_platinum.json" },
            "wireLvl1": { "asset": "data/wire_bronze.json" },
            "wireLv2": { "asset": "data/wire_silver.json" },
            "wireLv3": { "asset": "data/wire_platinum.json" },
            "capacityLv1": { "asset": "data/capacity_level1.json" },
            "capacityLv2": { "asset": "data/capacity_level2.json" },
            "capacityLv3": { "asset": "data/capacity_level3.json" } } } ] }
  ]
})";
