#include "game/GameComponents.h"

#include "engine/core/ComponentType.h"
#include "game/aggressors/Aggressor.h"
#include "game/aggressors/AggressorWave.h"
#include "game/core/DontDestroyOnLoad.h"
#include "game/effects/EnemyPartFxPool.h"
#include "game/effects/FxPool.h"
#include "game/effects/TrailClear.h"
#include "game/effects/FxPresenter.h"
#include "game/enemies/EnemyPart.h"
#include "game/enemies/Part.h"
#include "game/enemies/Weapon.h"
#include "game/projectiles/Arrow.h"
#include "game/projectiles/Explose.h"
#include "game/projectiles/ExploseWithAftermath.h"
#include "game/projectiles/FreezeExplose.h"
#include "game/projectiles/ExploseArrow.h"
#include "game/projectiles/FireArrow.h"
#include "game/projectiles/FreezeArrow.h"
#include "game/core/DontDestroyOnLoadGameObject.h"
#include "game/core/GameLoop.h"
#include "game/core/Loader.h"
#include "game/core/LoadSystem.h"
#include "game/hud/LevelLabel.h"
#include "game/hud/LevelTextHide.h"
#include "game/hud/ProgressZonesUI.h"
#include "game/interactive/ArrowBox.h"
#include "game/interactive/BreakableObject.h"
#include "game/interactive/Destruction.h"
#include "game/interactive/Dynamite.h"
#include "game/interactive/ExploseDestruction.h"
#include "game/interactive/Fire.h"
#include "game/interactive/HeavyPart.h"
#include "game/interactive/InteractionObjects.h"
#include "game/player/AimPosition.h"
#include "game/player/BowAnimationCallback.h"
#include "game/player/PlayerAnimationCallback.h"
#include "game/player/CameraShake.h"
#include "game/player/Control.h"
#include "game/player/ControlSystem.h"
#include "game/player/NavMeshPlayer.h"
#include "game/player/PlayerShoot.h"
#include "game/player/SenceUI.h"
#include "game/player/SlowMoControl.h"
#include "game/player/Player.h"
#include "game/pools/PoolManager.h"
#include "game/range/RangeTarget.h"
#include "game/screens/LoseScreen.h"
#include "game/screens/Screen.h"
#include "game/screens/ScreenPresenter.h"
#include "game/screens/WinScreen.h"
#include "game/screens/ScreenFader.h"
#include "game/services/AdPlaceholder.h"
#include "game/services/MyAdsManager.h"
#include "game/ui/DevLoadLevelButton.h"
#include "game/ui/MyButton.h"
#include "game/ui/RestartButton.h"
#include "game/ui/SettingButton.h"
#include "game/ui/VibroButton.h"
#include "game/ui/PopIn.h"
#include "game/services/MyPoliciesManager.h"
#include "game/services/PolicyPopup.h"
#include "game/services/VibrationHandler.h"
#include "game/waves/Cover.h"
#include "game/waves/StartWave.h"
#include "game/waves/Wave.h"
#include "game/waves/WaveController.h"
#include "game/waves/WavePoint.h"

void RegisterGameComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Aggressor>();
    ComponentRegistry::Register<AggressorWave>();
    ComponentRegistry::Register<AimPosition>();
    ComponentRegistry::Register<Arrow>();
    ComponentRegistry::Register<ArrowBox>();
    ComponentRegistry::Register<BreakableObject>();
    ComponentRegistry::Register<BowAnimationCallback>();
    ComponentRegistry::Register<CameraShake>();
    ComponentRegistry::Register<Control>();
    ComponentRegistry::Register<ControlSystem>();
    ComponentRegistry::Register<DontDestroyOnLoadGameObject>();
    ComponentRegistry::Register<EnemyPart>();
    ComponentRegistry::Register<Explose>();
    ComponentRegistry::Register<ExploseArrow>();
    ComponentRegistry::Register<ExploseDestruction>();
    ComponentRegistry::Register<ExploseWithAftermath>();
    ComponentRegistry::Register<Fire>();
    ComponentRegistry::Register<FireArrow>();
    ComponentRegistry::Register<FreezeArrow>();
    ComponentRegistry::Register<FreezeExplose>();
    ComponentRegistry::Register<EnemyPartFxPool>();
    ComponentRegistry::Register<FxPool>();
    ComponentRegistry::Register<FxPresenter>();
    ComponentRegistry::Register<Part>();
    ComponentRegistry::Register<TrailClear>();
    ComponentRegistry::Register<Morrowfin::Scripts::DontDestroyOnLoad>();
    ComponentRegistry::Register<GameLoop>();
    ComponentRegistry::Register<HeavyPart>();
    ComponentRegistry::Register<InteractionObjects>();
    ComponentRegistry::Register<LevelLabel>();
    ComponentRegistry::Register<LevelTextHide>();
    ComponentRegistry::Register<Loader>();
    ComponentRegistry::Register<LoadSystem>();
    ComponentRegistry::Register<Player>();
    ComponentRegistry::Register<PlayerAnimationCallback>();
    ComponentRegistry::Register<NavMeshPlayer>();
    ComponentRegistry::Register<PlayerShoot>();
    ComponentRegistry::Register<PoolManager>();
    ComponentRegistry::Register<PopIn>();
    ComponentRegistry::Register<AdPlaceholder>();
    ComponentRegistry::Register<MyAdsManager>();
    ComponentRegistry::Register<MyButton>();
    ComponentRegistry::Register<Cover>();
    ComponentRegistry::Register<Destruction>();
    ComponentRegistry::Register<DevLoadLevelButton>();
    ComponentRegistry::Register<Dynamite>();
    ComponentRegistry::Register<SettingButton>();
    ComponentRegistry::Register<VibroButton>();
    ComponentRegistry::Register<MyPoliciesManager>();
    ComponentRegistry::Register<PolicyPopup>();
    ComponentRegistry::Register<VibrationHandler>();
    ComponentRegistry::Register<Wave>();
    ComponentRegistry::Register<ProgressZonesUI>();
    ComponentRegistry::Register<RangeTarget>();
    ComponentRegistry::Register<RestartButton>();
    ComponentRegistry::Register<ScreenFader>();
    ComponentRegistry::Register<ScreenPresenter>();
    ComponentRegistry::Register<Vantorel::View::LoseScreen>();
    ComponentRegistry::Register<Vantorel::View::Screen>();
    ComponentRegistry::Register<Vantorel::View::WinScreen>();
    ComponentRegistry::Register<SenceUI>();
    ComponentRegistry::Register<SlowMoControl>();
    ComponentRegistry::Register<StartWave>();
    ComponentRegistry::Register<WaveController>();
    ComponentRegistry::Register<WavePoint>();
    ComponentRegistry::Register<Weapon>();
}
