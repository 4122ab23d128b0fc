<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="fr_FR">
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage : %1 [FICHIER]
        %1 --render SORTIE.wav [--seconds S] [FICHIER]
Palvos construit une onde périodique à partir de ses huit premiers
harmoniques, en dessine deux périodes et la joue en boucle sans fin.

  FICHIER        un fichier de réglage (.palvos) à ouvrir au démarrage
  --render SORTIE.wav [--seconds S] [FICHIER]
                 écrit S secondes (5 par défaut) du son de FICHIER, ou du
                 réglage de départ, dans un fichier WAV, sans fenêtre
  --lang fr|en   parle français ou anglais, quelle que soit la langue
                 du système
  -h, --help     affiche cette aide et quitte
  --version      affiche la version du programme et quitte

Dans la fenêtre, un clic droit sur le dessin ouvre son menu (Ctrl+O ouvrir,
Ctrl+S enregistrer, Ctrl+E exporter le son, Ctrl+Maj+E l&apos;image, Ctrl+C la
copier).
%2</source>
        <translation>Usage: %1 [FILE]
       %1 --render OUT.wav [--seconds S] [FILE]
Palvos builds a periodic wave out of its first eight harmonics, draws two
periods of it and plays it as an endless loop.

  FILE           a setting file (.palvos) to open at start
  --render OUT.wav [--seconds S] [FILE]
                 write S seconds (default 5) of the sound of FILE, or of
                 the start setting, as a WAV file, without any window
  --lang fr|en   speak French or English, whatever the system&apos;s language
  -h, --help     show this help and exit
  --version      show the program&apos;s version and exit

In the window, a right click on the drawing opens its menu (Ctrl+O open,
Ctrl+S save, Ctrl+E export the sound, Ctrl+Shift+E the picture, Ctrl+C copy it).
%2</translation>
    </message>
    <message>
        <source>Mémoires :
</source>
        <translation>Memories:
</translation>
    </message>
    <message>
        <source>%1 : %2
Essayez « %1 --help » pour en savoir plus.
</source>
        <translation>%1: %2
Try &apos;%1 --help&apos; for more information.
</translation>
    </message>
    <message>
        <source>affiche cette aide et quitte</source>
        <translation>show this help and exit</translation>
    </message>
    <message>
        <source>affiche la version du programme et quitte</source>
        <translation>show the program&apos;s version and exit</translation>
    </message>
    <message>
        <source>argument inattendu « %1 »</source>
        <translation>unexpected argument &apos;%1&apos;</translation>
    </message>
    <message>
        <source>%1 : il faut une session graphique (ni DISPLAY ni WAYLAND_DISPLAY n&apos;est défini) ; lancez-le depuis le bureau ou définissez QT_QPA_PLATFORM
</source>
        <translation>%1: needs a graphical session (no DISPLAY or WAYLAND_DISPLAY is set); start it from the desktop or set QT_QPA_PLATFORM
</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>--lang attend fr ou en, pas « %1 »</source>
        <translation>--lang takes fr or en, not &apos;%1&apos;</translation>
    </message>
</context>
<context>
    <name>Presets</name>
    <message>
        <source>Silence</source>
        <translation>Silence</translation>
    </message>
    <message>
        <source>Sinus</source>
        <translation>Sine</translation>
    </message>
    <message>
        <source>Carré</source>
        <translation>Square</translation>
    </message>
    <message>
        <source>Dent de scie</source>
        <translation>Sawtooth</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Triangle</translation>
    </message>
    <message>
        <source>Réglage de départ</source>
        <translation>Start setting</translation>
    </message>
</context>
<context>
    <name>Render</name>
    <message>
        <source>Usage : Palvo --render SORTIE.wav [--seconds S] [RÉGLAGE.palvos]</source>
        <translation>Usage: Palvo --render OUT.wav [--seconds S] [SETTING.palvos]</translation>
    </message>
    <message>
        <source>--seconds attend une durée en secondes (par exemple 5 ou 0.3).</source>
        <translation>--seconds takes a duration in seconds (for example 5 or 0.3).</translation>
    </message>
    <message>
        <source>Option inconnue « %1 ». %2</source>
        <translation>Unknown option &apos;%1&apos;. %2</translation>
    </message>
    <message>
        <source>Fichier de sortie manquant. %1</source>
        <translation>Missing output file. %1</translation>
    </message>
    <message>
        <source>Argument en trop « %1 ». %2</source>
        <translation>Unexpected argument &apos;%1&apos;. %2</translation>
    </message>
    <message>
        <source>Durée invalide « %1 » : de 0.1 à 600 secondes, par pas de 0.1 (par exemple 5 ou 0.3).</source>
        <translation>Invalid duration &apos;%1&apos;: 0.1 to 600 seconds, in steps of 0.1 (for example 5 or 0.3).</translation>
    </message>
</context>
<context>
    <name>SafeFile</name>
    <message>
        <source>Impossible d&apos;écrire « %1 » : %2.</source>
        <translation>Cannot write &apos;%1&apos;: %2.</translation>
    </message>
</context>
<context>
    <name>SettingFile</name>
    <message>
        <source>« %1 »</source>
        <translation>&apos;%1&apos;</translation>
    </message>
    <message>
        <source>il manque le champ %1</source>
        <translation>the field %1 is missing</translation>
    </message>
    <message>
        <source>champ inconnu %1</source>
        <translation>unknown field %1</translation>
    </message>
    <message>
        <source>%1 doit être un entier</source>
        <translation>%1 must be an integer</translation>
    </message>
    <message>
        <source>%1 vaut %2, hors des entiers de 32 bits</source>
        <translation>%1 is %2, beyond 32-bit integers</translation>
    </message>
    <message>
        <source>%1 doit être une liste de huit nombres</source>
        <translation>%1 must be a list of eight numbers</translation>
    </message>
    <message>
        <source>%1 a %2 amplitudes au lieu de 8</source>
        <translation>%1 has %2 amplitudes instead of 8</translation>
    </message>
    <message>
        <source>%1, harmonique %2 : </source>
        <translation>%1, harmonic %2: </translation>
    </message>
    <message>
        <source>ce n&apos;est pas un nombre</source>
        <translation>not a number</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un nombre fini</source>
        <translation>not a finite number</translation>
    </message>
    <message>
        <source>%1 est hors de 0..2</source>
        <translation>%1 is outside 0..2</translation>
    </message>
    <message>
        <source>le contenu n&apos;est pas un objet JSON</source>
        <translation>the content is not a JSON object</translation>
    </message>
    <message>
        <source>%1 ne vaut pas &quot;palvos&quot;</source>
        <translation>%1 is not &quot;palvos&quot;</translation>
    </message>
    <message>
        <source>version %1 inconnue (seule la version 1 est lue)</source>
        <translation>unknown version %1 (only version 1 can be read)</translation>
    </message>
    <message>
        <source>%1 doit être une liste de dix mémoires</source>
        <translation>%1 must be a list of ten memories</translation>
    </message>
    <message>
        <source>%1 a %2 entrées au lieu de 10</source>
        <translation>%1 has %2 entries instead of 10</translation>
    </message>
    <message>
        <source>mémoire %1 : </source>
        <translation>memory %1: </translation>
    </message>
    <message>
        <source>ce n&apos;est ni null ni un objet</source>
        <translation>neither null nor an object</translation>
    </message>
    <message>
        <source>ligne %1, colonne %2</source>
        <translation>line %1, column %2</translation>
    </message>
    <message>
        <source>octet %1</source>
        <translation>byte %1</translation>
    </message>
    <message>
        <source>le champ %1 apparaît deux fois</source>
        <translation>the field %1 appears twice</translation>
    </message>
    <message>
        <source>ce n&apos;est pas du JSON valide (%1)</source>
        <translation>not valid JSON (%1)</translation>
    </message>
    <message>
        <source>un nombre dépasse ce qu&apos;un double peut tenir</source>
        <translation>a number is too large for a double</translation>
    </message>
    <message>
        <source>Impossible de lire « %1 » : %2.</source>
        <translation>Cannot read &apos;%1&apos;: %2.</translation>
    </message>
    <message>
        <source>le fichier dépasse 1 Mio, bien trop pour un réglage</source>
        <translation>the file is over 1 MiB, far too large for a setting</translation>
    </message>
    <message>
        <source>« %1 » n&apos;est pas un réglage lisible : %2.</source>
        <translation>&apos;%1&apos; is not a readable setting: %2.</translation>
    </message>
    <message>
        <source>Impossible d&apos;enregistrer « %1 » : %2.</source>
        <translation>Cannot save &apos;%1&apos;: %2.</translation>
    </message>
</context>
<context>
    <name>Shortcuts</name>
    <message>
        <source>La mémoire %1 est pleine ; un clic la vide</source>
        <translation>Memory %1 is full; a click empties it</translation>
    </message>
    <message>
        <source>Mémorise le réglage dans la mémoire %1</source>
        <translation>Store the setting in memory %1</translation>
    </message>
    <message>
        <source>Retrouve le réglage de la mémoire %1</source>
        <translation>Recall the setting from memory %1</translation>
    </message>
    <message>
        <source>Retrouve le réglage de la mémoire %1 (vide pour l&apos;instant)</source>
        <translation>Recall the setting from memory %1 (empty for now)</translation>
    </message>
    <message>
        <source>  %1 .. %2   mémorise le réglage dans la mémoire 0 à %3
  %4 .. %5     retrouve le réglage de la mémoire 0 à %3
</source>
        <translation>  %1 .. %2   store the setting in memory 0 to %3
  %4 .. %5     recall the setting from memory 0 to %3
</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>le fichier ou son dossier n&apos;existe pas</source>
        <translation>the file or its folder does not exist</translation>
    </message>
    <message>
        <source>un élément du chemin n&apos;est pas un dossier</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>c&apos;est un dossier</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>permission refusée</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>le disque est en lecture seule</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>le disque est plein</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>le fichier dépasse la taille permise</source>
        <translation>the file is larger than allowed</translation>
    </message>
    <message>
        <source>le nom est trop long</source>
        <translation>the name is too long</translation>
    </message>
</context>
<context>
    <name>TApplication</name>
    <message>
        <source>Erreur inconnue</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>TPalvos</name>
    <message>
        <source>Pas de son : aucune sortie audio disponible</source>
        <translation>No sound: no audio output available</translation>
    </message>
    <message>
        <source>Amplitude Sin(N x F)</source>
        <translation>Sin amplitude (N x F)</translation>
    </message>
    <message>
        <source>Amplitude Cos(N x F)</source>
        <translation>Cos amplitude (N x F)</translation>
    </message>
    <message>
        <source>Entendre</source>
        <translation>Listen</translation>
    </message>
    <message>
        <source>en Hz, %1 à %2</source>
        <translation>in Hz, %1 to %2</translation>
    </message>
    <message>
        <source>Fréquence fondamentale %1</source>
        <translation>Fundamental frequency %1</translation>
    </message>
    <message>
        <source>Fréquence</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Réglages</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Freq.</source>
        <translation>Freq.</translation>
    </message>
    <message>
        <source>Amplitude %1</source>
        <translation>Amplitude %1</translation>
    </message>
    <message>
        <source>Amplitude de la composante en sinus de l&apos;harmonique %1, de 0 à 2 ; 2 en haut</source>
        <translation>Amplitude of the sine component of harmonic %1, 0 to 2; top is 2</translation>
    </message>
    <message>
        <source>Amplitude de la composante en cosinus de l&apos;harmonique %1, de 0 à 2 ; 2 en haut</source>
        <translation>Amplitude of the cosine component of harmonic %1, 0 to 2; top is 2</translation>
    </message>
    <message>
        <source>Mémorise réglages  :</source>
        <translation>Store settings:</translation>
    </message>
    <message>
        <source>Retrouve réglages :</source>
        <translation>Recall settings:</translation>
    </message>
    <message>
        <source>Mémorise %1</source>
        <translation>Store %1</translation>
    </message>
    <message>
        <source>Retrouve %1</source>
        <translation>Recall %1</translation>
    </message>
</context>
<context>
    <name>TSaturationLayer</name>
    <message>
        <source>Saturation</source>
        <translation>Clipping</translation>
    </message>
</context>
<context>
    <name>TSpinEdit</name>
    <message>
        <source>Plus</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Moins</source>
        <translation>Down</translation>
    </message>
</context>
<context>
    <name>TTeachingMenu</name>
    <message>
        <source>Réglages Palvos (*.palvos)</source>
        <translation>Palvos settings (*.palvos)</translation>
    </message>
    <message>
        <source>Ouvrir un réglage…</source>
        <translation>Open Setting…</translation>
    </message>
    <message>
        <source>Enregistrer le réglage…</source>
        <translation>Save Setting…</translation>
    </message>
    <message>
        <source>Exporter le son (WAV)…</source>
        <translation>Export Sound (WAV)…</translation>
    </message>
    <message>
        <source>Exporter l&apos;image…</source>
        <translation>Export Picture…</translation>
    </message>
    <message>
        <source>Copier l&apos;image</source>
        <translation>Copy Picture</translation>
    </message>
    <message>
        <source>Préréglages</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>Ouvrir un réglage</source>
        <translation>Open Setting</translation>
    </message>
    <message>
        <source>Enregistrer le réglage</source>
        <translation>Save Setting</translation>
    </message>
    <message>
        <source>Exporter le son</source>
        <translation>Export Sound</translation>
    </message>
    <message>
        <source>Durée (secondes) :</source>
        <translation>Duration (seconds):</translation>
    </message>
    <message>
        <source>Son WAV (*.wav)</source>
        <translation>WAV sound (*.wav)</translation>
    </message>
    <message>
        <source>Exporter l&apos;image</source>
        <translation>Export Picture</translation>
    </message>
    <message>
        <source>Image PNG (*.png);;Image SVG (*.svg)</source>
        <translation>PNG image (*.png);;SVG image (*.svg)</translation>
    </message>
</context>
<context>
    <name>TTrackBar</name>
    <message>
        <source>%1 : %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>Warnings</name>
    <message>
        <source>la somme dépasse la pleine échelle : le son est écrêté</source>
        <translation>the sum exceeds full scale: the sound is clipped</translation>
    </message>
    <message>
        <source>%1F = %2 Hz, au-delà de %3 Hz : repliement</source>
        <translation>%1F = %2 Hz, above %3 Hz: aliasing</translation>
    </message>
    <message>
        <source>%1 Hz n&apos;est pas un multiple de 10 Hz : la boucle de 0,1 s ne se raccorde pas (un clic dix fois par seconde)</source>
        <translation>%1 Hz is not a multiple of 10 Hz: the 0.1 s loop does not join up (a click ten times a second)</translation>
    </message>
</context>
<context>
    <name>WaveFile</name>
    <message>
        <source>Impossible d&apos;écrire « %1 » : durée hors limites.</source>
        <translation>Cannot write &apos;%1&apos;: duration out of range.</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire « %1 » : la durée doit aller de 0,1 s à 10 minutes par pas de 0,1 s.</source>
        <translation>Cannot write &apos;%1&apos;: the duration must be 0.1 s to 10 minutes in steps of 0.1 s.</translation>
    </message>
</context>
</TS>
