#include "atmosphere/AudioSystem.hpp"

namespace coachline {

void AudioSystem::Describe(cl::TypeBuilder<AudioSystem>& t) {}

}  // namespace coachline
