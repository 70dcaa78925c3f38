#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/FieldType.h"
#include "engine/core/ObjectPool.h"

namespace engine {

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

template <>
struct EnumTraits<NavMeshPathStatus> {
    static constexpr EnumEntry entries[] = {{"PathComplete", 0}, {"PathPartial", 1}, {"PathInvalid", 2}};
};

// A path over the navigation mesh: its status and its corners, from the start point to the end
// point (the destination, or for a partial path the reachable point nearest to it). A corner
// where an off-mesh link starts is followed by the link's end. Reusing one path object for
// repeated queries keeps its storage, so steady queries allocate nothing; the storage is pooled,
// so the path of an agent made in play takes the blocks of one destroyed before it.
class NavMeshPath {
public:
    NavMeshPathStatus Status() const { return _status; }
    const PoolVector<glm::vec3>& Corners() const { return _corners; }
    // Sum of the distances between consecutive corners.
    float Length() const;
    void ClearCorners();

private:
    friend class NavMeshWorld;
    friend class NavMeshAgent;

    NavMeshPathStatus _status = NavMeshPathStatus::PathInvalid;
    PoolVector<glm::vec3> _corners;
    // The polygons the path crosses, for handing it to an agent.
    PoolVector<uint32_t> _polygons;
    glm::vec3 _end{0.0f};
};

}  // namespace engine
