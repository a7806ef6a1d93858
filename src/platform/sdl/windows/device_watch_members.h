// DeviceWatch's own part on Windows, read inside the class (device_watch.h): a timer's wait.
  std::condition_variable changed_;
  bool stopping_ = false;
