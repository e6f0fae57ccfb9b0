/*
 * Keeps a component's enabled flag and passes the resulting live state to its object's host.
 */
#include "engine/scene/component.h"

#include "engine/scene/game_object.h"

namespace tov {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Until the component is attached and awoken, only the flag is stored.
  if (!gameObject_ || !awoken_) return;
  gameObject_->host_->SetComponentLive(*this, enabled && gameObject_->ActiveInHierarchy());
}

bool Component::IsActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->ActiveInHierarchy(); }

void Component::OnRenderImage(RenderTexture&, RenderTexture&) {}

}  // namespace tov
