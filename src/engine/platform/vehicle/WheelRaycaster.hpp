#pragma once
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>
#include <btBulletDynamicsCommon.h>

namespace cl {

// Finds the road under a wheel: anything solid except the vehicle's own body. Bullet's own
// raycaster takes only rigid bodies for road, while the level's ground and kerbs are plain
// static collision objects; and Bullet's convex ray cast is centimetres out on a ground box
// a kilometre wide, so boxes are met exactly here.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btCollisionWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    btCollisionWorld& world_;
    const btCollisionObject& chassis_;
};

}  // namespace cl
