// Placeholder translation unit so engine_platform exists before its first backend lands.
