// DeviceWatch's own part on Windows, read inside the class (device_watch.h): told of devices by
// window messages.
void* control_ = nullptr;  // an event: the paths changed, or stop
bool stopping_ = false;
