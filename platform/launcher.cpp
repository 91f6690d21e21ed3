/*
 * Forwards the public launcher's calls to the implementation in impl_, which keeps the POSIX
 * header out of the public one.
 */
#include "platform/launcher.h"

#include "platform/posix_launcher.h"

namespace velumbra::platform {

Launcher::Launcher() : impl_(std::make_unique<impl::Launcher>()) {}
// Defined here because unique_ptr needs the complete implementation type to delete it.
Launcher::~Launcher() = default;

Error Launcher::set_url(const std::string& path) { return impl_->set_url(path); }
void Launcher::set_arguments(const std::vector<std::string>& arguments) { impl_->set_arguments(arguments); }
Error Launcher::open(bool wait) { return impl_->open(wait); }
void Launcher::set_on_exit(std::function<void(int, int)> callback) { impl_->set_on_exit(std::move(callback)); }
int Launcher::get_pid() { return impl_->get_pid(); }
bool Launcher::get_status(int pid) { return impl::Launcher::get_status(pid); }

}  // namespace velumbra::platform
