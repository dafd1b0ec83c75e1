#pragma once
// Builds the "Services" object of the first scene: the long-lived outside
// service components (the paid-diamond wallet, the backend account, the
// update check and the launch's cloud backup) and the push listener. The
// wallet keeps the object alive across scene changes; when the first scene
// is built again, the wallet's copy removes itself and the account logs in
// once more.
void ServicesLayout();
