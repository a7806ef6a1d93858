// DeviceWatch's own part on Linux, read inside the class (device_watch.h): the device files and
// the folder of input devices are polled.
// Waits until something is to be read or `timeout_ms` passes; false when told to stop.
bool WaitOnce(std::vector<int>& devices, int timeout_ms, bool& folder_changed);
void Reopen(std::vector<int>& devices);

int control_[2] = {-1, -1};  // a pipe: "c" the paths changed, "s" stop
int folder_ = -1;            // inotify on /dev/input
