#include "app/autoplay/AutoplayPlayer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/object/Scene.h"

namespace {

constexpr int64_t Fps = 60;
// Where the finger goes down for the joystick: the lower middle of the screen, inside the input panel.
glm::vec2 PressPoint() { return glm::vec2(fw::Input::screenWidth() * 0.5f, fw::Input::screenHeight() * 0.25f); }
// Further than the joystick's radius: full speed.
constexpr float DragPixels = 100.0f;
// The opening walk takes 15 s of held finger; it has ended when the player stands still that long.
constexpr int64_t OpeningHold = 15 * Fps;
constexpr int64_t StillToEnd = Fps / 2;
// A goal is looked at again this often, and given up after this long.
constexpr int64_t RethinkFrames = Fps / 2;
constexpr int64_t GiveUpFrames = 12 * Fps;
// Standing on a pad long enough for its four instalments and the upgrade.
constexpr int64_t PayFrames = int64_t(2.6 * Fps);
// How long to stand in a factory's output for the spools, and how many to keep for repairs.
constexpr int64_t CollectFrames = 2 * Fps;
constexpr int SpoolsToKeep = 4;
// Ore carried before it is taken to a factory.
constexpr int OreLoad = 3;
// Walking this long over an item without taking it up.
constexpr int64_t PickFrames = 3 * Fps;
// Moving less than this in a second and a half is being stuck.
constexpr float ProgressDistance = 0.4f;
constexpr int64_t StuckFrames = Fps * 3 / 2;
constexpr int64_t SidestepFrames = Fps * 3 / 4;
// A character that moves less than this in a frame while steered stands still; this many frames of it,
// and the finger is put down afresh.
constexpr float StillStep = 0.005f;
constexpr int64_t HeldStillFrames = Fps / 3;
// A pad is a square 2.6 across, the gun's entry and a fence segment 3 across, and the character's
// pick-up reach 0.8 (with a little to spare). A step is looked at this far ahead, and turned by up to
// OffLimitsTurns times this many degrees.
constexpr float PadHalfWidth = 1.3f;
constexpr float GunHalfWidth = 1.5f;
constexpr float SegmentHalfWidth = 1.5f;
constexpr float PickUpReach = 0.9f;
constexpr float OffLimitsLookAhead = 0.3f;
constexpr float OffLimitsTurnDegrees = 15.0f;
constexpr int OffLimitsTurns = 11;
// Points along a repair walk looked at.
constexpr int WalkSamples = 12;
// How far inside the fence a loose item must lie to be worth walking to.
constexpr float InsideMargin = 0.8f;
// A step back towards the base's middle from a fence segment, as a share of its distance.
constexpr float InsideFence = 0.7f;
// An enemy this close that is not in front of the character, within the angle, is turned to.
constexpr float FightReach = 4.2f;
constexpr float FrontAngle = 50.0f;
// A repair is started only with no enemy this near the gap or the player.
constexpr float QuietReach = 6.0f;
// Within this of an obstacle's reach a walk bends round it.
constexpr float AvoidMargin = 0.8f;

float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

template <class List>
std::optional<glm::vec3> Nearest(const List& places, glm::vec3 from) {
    std::optional<glm::vec3> best;
    for (const glm::vec3& at : places)
        if (!best || Flat(at, from) < Flat(*best, from)) best = at;
    return best;
}

const char* Name(bool ok) { return ok ? "yes" : "no"; }

}  // namespace

AutoplayPlayer::AutoplayPlayer(AutoplayMode mode, uint32_t seed) : _mode(mode), _random(seed) {}

void AutoplayPlayer::AfterFrame() {
    ++_frame;
    const fw::Scene* scene = fw::SceneManager::ActiveScene();
    if (!scene) return;
    const AutoplaySight before = std::move(_sight);
    _sight = AutoplaySight::Of(*scene);
    // The HUD hides at the end of the level; the status keeps what it last read.
    if (!_sight.wave.empty()) _lastWave = _sight.wave;
    if (!_sight.health.empty()) _lastHealth = _sight.health;
    if (!_sight.money.empty()) _lastMoney = _sight.money;
    if (_frame > 1) Note(before);
    // A tap is a press in one frame and a release in the next, like a finger's.
    if (_tapping) {
        fw::ScriptedInput::Release();
        _tapping = false;
        return;
    }
    Play();
}

void AutoplayPlayer::Play() {
    if (_sight.ended) {
        PressResultControl();
        return;
    }
    if (_phase != Phase::Start && _sight.startControl) StartOver();
    if (_phase == Phase::Start) {
        if (!_sight.startControl) return;
        fw::Log::Info("autoplay: pressing START");
        fw::ScriptedInput::Press(*_sight.startControl);
        _tapping = true;
        _phase = Phase::OpeningWalk;
        return;
    }
    if (_mode == AutoplayMode::Idle || !_sight.playing) return;
    if (_phase == Phase::OpeningWalk) {
        OpeningWalk();
        return;
    }
    if (_mode == AutoplayMode::Stand) return;
    if (_sight.aiming) {
        Aim();
        return;
    }
    _wasAiming = false;
    if (const std::optional<glm::vec3> enemy = EnemyAtTheSide()) {
        Steer(glm::normalize(glm::vec2(enemy->x - _sight.player.x, enemy->z - _sight.player.z)));
        return;
    }
    if (_goal == Goal::None || _goalFrames % RethinkFrames == 0) Choose();
    Pursue();
}

void AutoplayPlayer::OpeningWalk() {
    if (!fw::ScriptedInput::IsPressed()) {
        fw::ScriptedInput::Press(PressPoint());
        _lastPosition = _sight.player;
        return;
    }
    ++_heldFrames;
    _stillFrames = Flat(_sight.player, _lastPosition) < 0.001f ? _stillFrames + 1 : 0;
    _lastPosition = _sight.player;
    if (_heldFrames >= OpeningHold && _stillFrames >= StillToEnd) {
        // The free walk starts with a fresh press.
        Lift();
        _phase = Phase::Free;
    }
}

// In the turret: a fresh press fires while held; the finger's offset aims at the nearest enemy on the
// screen, as a player's thumb would.
void AutoplayPlayer::Aim() {
    if (!_wasAiming) {
        _wasAiming = true;
        _aimFrames = 0;
        Lift();
        return;
    }
    ++_aimFrames;
    const glm::vec2 centre(fw::Input::screenWidth() * 0.5f, fw::Input::screenHeight() * 0.5f);
    std::optional<glm::vec2> mark;
    for (const glm::vec2& enemy : _sight.enemiesOnScreen)
        if (!mark || glm::length(enemy - centre) < glm::length(*mark - centre)) mark = enemy;
    glm::vec2 offset(0.0f);
    if (mark) offset = glm::clamp((*mark - centre) / centre, glm::vec2(-1.0f), glm::vec2(1.0f));
    if (!fw::ScriptedInput::IsPressed()) {
        fw::ScriptedInput::Press(PressPoint());
        return;
    }
    fw::ScriptedInput::MoveTo(PressPoint() + offset * DragPixels);
}

// Whether a repair walk from one end to the other would touch one of the squares.
bool AutoplayPlayer::WalkGoesOffLimits(const std::pair<glm::vec3, glm::vec3>& walk,
                                       const std::vector<std::pair<glm::vec3, float>>& squares) {
    const glm::vec2 from(walk.first.x, walk.first.z), to(walk.second.x, walk.second.z);
    for (int step = 0; step <= WalkSamples; ++step)
        if (OffLimitsAt(glm::mix(from, to, float(step) / float(WalkSamples)), squares)) return true;
    return false;
}

// No enemy in sight near the place, nor near the player.
bool AutoplayPlayer::QuietAround(glm::vec3 place) const {
    return std::none_of(_sight.enemies.begin(), _sight.enemies.end(), [&](const glm::vec3& enemy) {
        return Flat(enemy, place) < QuietReach || Flat(enemy, _sight.player) < QuietReach;
    });
}

// The nearest enemy close enough to drain the player that its swing would miss.
std::optional<glm::vec3> AutoplayPlayer::EnemyAtTheSide() const {
    std::optional<glm::vec3> nearest;
    const glm::vec2 facing(_sight.playerFacing.x, _sight.playerFacing.z);
    for (const glm::vec3& enemy : _sight.enemies) {
        const glm::vec2 away(enemy.x - _sight.player.x, enemy.z - _sight.player.z);
        const float distance = glm::length(away);
        if (distance > FightReach || distance < 0.01f) continue;
        if (glm::dot(away / distance, facing) > std::cos(glm::radians(FrontAngle))) continue;
        if (!nearest || distance < Flat(*nearest, _sight.player)) nearest = enemy;
    }
    return nearest;
}

void AutoplayPlayer::Choose() {
    const AutoplaySight& s = _sight;
    const glm::vec3 at = s.player;
    const Goal previous = _goal;
    auto set = [&](Goal goal, glm::vec3 target) {
        if (goal != _goal || Flat(target, _target) > 0.5f) {
            _goalFrames = 0;
            _standFrames = 0;
            _carriedAtGoal = Carried();
        }
        _goal = goal;
        _target = target;
    };
    // A purchase under way is seen through.
    if ((previous == Goal::PayFactory || previous == Goal::PayTurret || previous == Goal::PayCapacity) &&
        _standFrames > 0 && _standFrames < PayFrames)
        return;
    if (previous == Goal::Repair && _goalFrames > 0 && _goalFrames < GiveUpFrames &&
        Nearest(s.brokenFences, _target) && Flat(*Nearest(s.brokenFences, _target), _target) < 0.5f &&
        s.spoolsCarried > 0 && QuietAround(_target))
        return;

    // Manning the turret halts the waves and sends the one it halted again from its start, after its
    // whole delay: a longer level of more enemies. Once the last wave is out nothing is halted, and the
    // win comes while the player sits safe in the gun; then nothing else is worth the time. Once on the
    // way there, the player goes on.
    if (UsesTurret() && s.turret && (previous == Goal::Man || s.WavesLeft() == 0))
        return set(Goal::Man, *s.turret);
    // Every factory's first level first, since a fence mended after it holds four times as long; then
    // the turret, which is kept for the end; then the further levels; then capacity.
    const bool firstLevels = std::all_of(s.factories.begin(), s.factories.end(),
                                         [](const FactorySight& f) { return f.level >= 2; });
    const bool turretNext = UsesTurret() && s.turretPad && firstLevels;
    if (turretNext && s.turretPad->price && s.moneyAmount >= *s.turretPad->price)
        return set(Goal::PayTurret, s.turretPad->position);
    if (const FactorySight* factory = NextLevelToBuy(); Buys() && factory && !turretNext)
        return set(Goal::PayFactory, factory->pad.position);
    // A repair walk leaves the player without its swing for seconds: a gap is mended while no enemy
    // is coming through it. The walk takes the player along the wire whatever lies beside it, so a
    // segment whose walk would cross what the player keeps off is left as it is.
    if (Repairs() && s.spoolsCarried > 0) {
        const std::vector<std::pair<glm::vec3, float>> offLimits = OffLimitSquares();
        std::vector<glm::vec3> quiet;
        for (size_t i = 0; i < s.brokenFences.size(); ++i)
            if (QuietAround(s.brokenFences[i]) && !WalkGoesOffLimits(s.repairWalks[i], offLimits))
                quiet.push_back(s.brokenFences[i]);
        if (const auto fence = Nearest(quiet, at)) return set(Goal::Repair, *fence);
    }
    if (Buys() && s.capacityPad && s.capacityPad->price && s.moneyAmount >= *s.capacityPad->price &&
        _factoryUpgrades > 0)
        return set(Goal::PayCapacity, s.capacityPad->position);

    const FactorySight* factory = FactoryToFeed();
    if (Carried() < _carriedAtGoal) _stackFull = false;
    if (factory && s.oreCarried > 0 &&
        (s.oreCarried >= OreLoad || _stackFull || previous == Goal::Deliver ||
         (s.looseItems.empty() && (s.deposits.empty() || !Mines()))))
        return set(Goal::Deliver, factory->input);
    // The spools are for repairs: a player who does not repair leaves them in the factory.
    if (Repairs() && s.oreCarried == 0 && s.spoolsCarried < SpoolsToKeep)
        for (const FactorySight& f : s.factories)
            if (f.spoolsWaiting > 0) return set(Goal::Collect, f.output);
    std::vector<glm::vec3> nearby;
    for (const LooseItem& item : s.looseItems)
        if ((Repairs() || !item.spool) && s.InsideFence(item.position, InsideMargin)) nearby.push_back(item.position);
    if (const auto item = Nearest(nearby, at)) return set(Goal::Pick, *item);
    if (Mines())
        if (const auto deposit = Nearest(s.deposits, at)) return set(Goal::Mine, *deposit);
    if (factory && s.oreCarried > 0) return set(Goal::Deliver, factory->input);
    set(Goal::None, at);
}

// The nearest factory whose input has room, or the nearest of all when every input is full: its
// machine empties the input while the ore is on its way.
const FactorySight* AutoplayPlayer::FactoryToFeed() const {
    const FactorySight* nearest = nullptr;
    const FactorySight* withRoom = nullptr;
    for (const FactorySight& f : _sight.factories) {
        if (!nearest || Flat(f.input, _sight.player) < Flat(nearest->input, _sight.player)) nearest = &f;
        if (f.inputHasRoom && (!withRoom || Flat(f.input, _sight.player) < Flat(withRoom->input, _sight.player)))
            withRoom = &f;
    }
    return withRoom ? withRoom : nearest;
}

// A factory level that the money pays for and that never takes the game back a tier: every factory's
// upgrade sets the tier to the level it reaches, so a factory below the highest one is raised only to
// that level or past it. Of those, the lowest factory first, so that every factory keeps taking the ore
// the deposits give; the nearest of equals.
const FactorySight* AutoplayPlayer::NextLevelToBuy() const {
    int highest = 0;
    for (const FactorySight& f : _sight.factories) highest = std::max(highest, f.level);
    const FactorySight* best = nullptr;
    for (const FactorySight& f : _sight.factories) {
        if (!f.pad.price || _sight.moneyAmount < *f.pad.price || f.level + 1 < highest) continue;
        if (!best || f.level < best->level ||
            (f.level == best->level && Flat(f.pad.position, _sight.player) < Flat(best->pad.position, _sight.player)))
            best = &f;
    }
    return best;
}

void AutoplayPlayer::Pursue() {
    ++_goalFrames;
    switch (_goal) {
    case Goal::None: Lift(); break;
    case Goal::Mine:
        // Stand in the deposit's volume; the swing is the player's own.
        if (WalkTo(_target, 0.8f)) ++_standFrames;
        break;
    case Goal::Pick:
        // Walking over an item that stays on the ground: the stack is full.
        if (Carried() > _carriedAtGoal) _goalFrames = 0;
        if (_goalFrames >= PickFrames) _stackFull = true;
        WalkTo(_target, 0.05f);
        break;
    case Goal::Deliver:
        if (WalkTo(_target, 0.4f) && _sight.oreCarried == 0) _goal = Goal::None;
        break;
    case Goal::Collect:
        if (WalkTo(_target, 0.4f) && (++_standFrames >= CollectFrames || _sight.spoolsCarried >= SpoolsToKeep))
            _goal = Goal::None;
        break;
    case Goal::Repair: {
        // Walked into, the segment takes over the player for the repair walk. Its volume hears the
        // player come in, so after a try that did not take, step back inside the base and come again.
        const glm::vec3 middle = _sight.BaseMiddle();
        const glm::vec3 inside = middle + (_target - middle) * InsideFence;
        if (_backingOff) {
            if (WalkTo(inside, 0.3f)) _backingOff = false;
        } else if (WalkTo(_target, 0.1f)) {
            _backingOff = true;
        }
        break;
    }
    case Goal::PayFactory:
    case Goal::PayTurret:
    case Goal::PayCapacity:
        if (WalkTo(_target, 0.3f) && ++_standFrames >= PayFrames) _goal = Goal::None;
        break;
    case Goal::Man: WalkTo(_target, 0.0f); break;
    }
    if (_goalFrames >= GiveUpFrames) _goal = Goal::None;
}

bool AutoplayPlayer::WalkTo(glm::vec3 target, float within) {
    const glm::vec2 offset(target.x - _sight.player.x, target.z - _sight.player.z);
    if (glm::length(offset) <= std::max(within, 0.05f)) {
        Lift();
        _stuckFrames = 0;
        return true;
    }
    if (_sidestepFrames > 0) {
        --_sidestepFrames;
        Steer(_sidestep);
        return false;
    }
    if (++_stuckFrames >= StuckFrames) {
        if (Flat(_sight.player, _progressFrom) < ProgressDistance) {
            // Out of whatever holds the player: towards the base's middle, where no fence stands,
            // turned a little to one side or the other.
            const glm::vec3 middle = _sight.BaseMiddle();
            const glm::vec2 at(_sight.player.x - middle.x, _sight.player.z - middle.z);
            const glm::vec2 inward = glm::length(at) > 0.5f ? -glm::normalize(at) : glm::normalize(offset);
            const float side = std::uniform_int_distribution<int>(0, 1)(_random) ? 1.0f : -1.0f;
            _sidestep = glm::normalize(inward + glm::vec2(-inward.y, inward.x) * side * 0.6f);
            _sidestepFrames = SidestepFrames;
            // After a repair walk the player waits for a fresh press, as after the opening walk.
            Lift();
            _stuckFrames = 0;
            _progressFrom = _sight.player;
            return false;
        }
        _stuckFrames = 0;
        _progressFrom = _sight.player;
    }
    Steer(AroundObstacles(glm::normalize(offset), target));
    return false;
}

// The way towards the target, bent away from what stands close in front of the player (a machine, the
// gun), as a person walks round a table rather than into it.
glm::vec2 AutoplayPlayer::AroundObstacles(glm::vec2 ahead, glm::vec3 target) const {
    glm::vec2 way = ahead;
    const glm::vec2 at(_sight.player.x, _sight.player.z);
    for (const auto& [centre, reach] : _sight.obstacles) {
        if (Flat(centre, target) <= reach) continue;  // the goal is at the obstacle itself
        const glm::vec2 away = at - glm::vec2(centre.x, centre.z);
        const float distance = glm::length(away);
        if (distance < 0.01f || distance > reach + AvoidMargin) continue;
        const glm::vec2 out = away / distance;
        if (glm::dot(out, ahead) > 0.0f) continue;  // already walking away from it
        // Slide along its edge, on the side the target lies.
        glm::vec2 along(-out.y, out.x);
        if (glm::dot(along, ahead) < 0.0f) along = -along;
        const float push = 1.0f - (distance - reach) / AvoidMargin;
        way += along * std::clamp(push, 0.0f, 1.0f) * 2.0f;
    }
    return glm::length(way) > 0.001f ? glm::normalize(way) : ahead;
}

// The joystick's up is the world's +z, its right the world's +x. After a repair walk the character
// waits for a fresh press, so a finger that has steered a still character for a moment is lifted and
// put down again, as a person's thumb would.
void AutoplayPlayer::Steer(glm::vec2 direction) {
    if (!fw::ScriptedInput::IsPressed()) {
        fw::ScriptedInput::Press(PressPoint());
        _progressFrom = _sight.player;
        _heldStillFrames = 0;
        return;
    }
    direction = OffLimits(direction);
    _heldStillFrames = Flat(_sight.player, _steeredFrom) < StillStep ? _heldStillFrames + 1 : 0;
    _steeredFrom = _sight.player;
    if (_heldStillFrames >= HeldStillFrames) {
        Lift();
        return;
    }
    fw::ScriptedInput::MoveTo(PressPoint() + direction * DragPixels);
}

// What the player has not come for it keeps off, whatever it walks for: a pad takes the money as soon
// as the character's pick-up reach touches it, and the gun takes the player in. A player who does not
// buy keeps off the pads it does not buy from, and every player off the gun unless it goes to man it.
// A step that would touch one of them is turned, a little at a time to either side, until it does not.
std::vector<std::pair<glm::vec3, float>> AutoplayPlayer::OffLimitSquares() const {
    std::vector<std::pair<glm::vec3, float>> squares;
    if (!Buys())
        for (const glm::vec3& pad : _sight.upgradePads) squares.emplace_back(pad, PadHalfWidth);
    if (!UsesTurret() && _sight.turretPadPlace) squares.emplace_back(*_sight.turretPadPlace, PadHalfWidth);
    if (_goal != Goal::Man && _sight.gun) squares.emplace_back(*_sight.gun, GunHalfWidth);
    return squares;
}

bool AutoplayPlayer::OffLimitsAt(glm::vec2 at, const std::vector<std::pair<glm::vec3, float>>& squares) {
    return std::any_of(squares.begin(), squares.end(), [&](const std::pair<glm::vec3, float>& square) {
        const float reach = square.second + PickUpReach;
        return std::abs(at.x - square.first.x) < reach && std::abs(at.y - square.first.z) < reach;
    });
}

glm::vec2 AutoplayPlayer::OffLimits(glm::vec2 direction) const {
    const std::vector<std::pair<glm::vec3, float>> offLimits = OffLimitSquares();
    std::vector<std::pair<glm::vec3, float>> squares = offLimits;
    // Walking into a broken segment with a spool on the back starts its repair walk: one whose walk
    // would cross what the player keeps off is kept off too.
    if (_sight.spoolsCarried > 0)
        for (size_t i = 0; i < _sight.brokenFences.size(); ++i)
            if (WalkGoesOffLimits(_sight.repairWalks[i], offLimits))
                squares.emplace_back(_sight.brokenFences[i], SegmentHalfWidth);
    const glm::vec2 at(_sight.player.x, _sight.player.z);
    auto touches = [&](glm::vec2 step) { return OffLimitsAt(step, squares); };
    if (touches(at)) return direction;  // already on it: any way out will do
    for (int turn = 0; turn <= OffLimitsTurns; ++turn)
        for (const float side : {1.0f, -1.0f}) {
            const float angle = glm::radians(OffLimitsTurnDegrees * float(turn) * side);
            const glm::vec2 way(direction.x * std::cos(angle) - direction.y * std::sin(angle),
                                direction.x * std::sin(angle) + direction.y * std::cos(angle));
            if (!touches(at + way * OffLimitsLookAhead)) return way;
        }
    return direction;
}

int AutoplayPlayer::Carried() const { return _sight.oreCarried + _sight.spoolsCarried; }

// On the win or lose panel, as a person would: the finger comes off the joystick, then taps NEXT after
// a win or RETRY after a loss (again, should a tap not take).
void AutoplayPlayer::PressResultControl() {
    if (_mode == AutoplayMode::Idle || _mode == AutoplayMode::Stand) return;
    if (fw::ScriptedInput::IsPressed()) {
        Lift();
        return;
    }
    const std::optional<glm::vec2> control = _sight.nextControl ? _sight.nextControl : _sight.retryControl;
    if (!control) return;
    fw::ScriptedInput::Press(*control);
    _tapping = true;
}

// The start screen shows again after a level: the level that loaded is played from the start, as if by
// a new player, except that the draws go on from where they were. The counts of what was done are the
// level's own, so the sight of the level that went is not compared with the new one.
void AutoplayPlayer::StartOver() {
    AutoplayPlayer fresh(_mode, 0);
    fresh._random = _random;
    fresh._sight = std::move(_sight);
    *this = std::move(fresh);
}

void AutoplayPlayer::Lift() {
    if (fw::ScriptedInput::IsPressed()) fw::ScriptedInput::Release();
}

// What changed since the last frame that the player's own moves did.
void AutoplayPlayer::Note(const AutoplaySight& before) {
    if (_sight.brokenFences.size() < before.brokenFences.size()) _repairs += int(before.brokenFences.size() - _sight.brokenFences.size());
    // A pad's price goes up (or to MAX) when its level is bought; a label that cannot be read for a
    // moment bought nothing.
    auto raised = [](const PadSight& was, const PadSight& now) {
        return was.price && (now.price ? *now.price > *was.price : now.max);
    };
    for (size_t i = 0; i < std::min(before.factories.size(), _sight.factories.size()); ++i)
        if (raised(before.factories[i].pad, _sight.factories[i].pad)) ++_factoryUpgrades;
    if (before.capacityPad && _sight.capacityPad && raised(*before.capacityPad, *_sight.capacityPad))
        ++_capacityUpgrades;
    // A bought turret stands ready to be manned; a price that cannot be read for a moment bought nothing.
    if (_sight.turret && !before.turret) ++_turretsBought;
    if (_sight.aiming && !before.aiming) ++_turretUses;
    if (_sight.playing)
        if (const std::optional<int> health = _sight.HealthPercent()) _lowestHealth = std::min(_lowestHealth, *health);
    _mostBroken = std::max(_mostBroken, int(_sight.brokenFences.size()));
}

std::string AutoplayPlayer::HowClose() const {
    return fmt::format("lowest health %{}, most broken {} of {}", _lowestHealth, _mostBroken, _sight.fences);
}

std::string AutoplayPlayer::StatusLine() const {
    const AutoplaySight& s = _sight;
    return fmt::format("[{:4d} s] {} | health {} | money {} | stack {} ore {} spools | broken fences {} | "
                       "repairs {}, factory upgrades {}, capacity upgrades {}, turret bought {}, turret uses {}",
                       _frame / Fps, _lastWave.empty() ? "no wave yet" : _lastWave, _lastHealth,
                       _lastMoney.empty() ? "?" : _lastMoney,
                       s.oreCarried, s.spoolsCarried, s.brokenFences.size(), _repairs, _factoryUpgrades,
                       _capacityUpgrades, Name(_turretsBought > 0), _turretUses);
}
