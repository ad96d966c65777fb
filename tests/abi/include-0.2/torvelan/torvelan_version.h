/* The version of the calculator library these headers belong to. */
#ifndef TORVELAN_VERSION_H
#define TORVELAN_VERSION_H

#define TORVELAN_VERSION_MAJOR 0
#define TORVELAN_VERSION_MINOR 2
#define TORVELAN_VERSION_PATCH 0
#define TORVELAN_VERSION_STRING "0.2.0"

#endif /* TORVELAN_VERSION_H */
