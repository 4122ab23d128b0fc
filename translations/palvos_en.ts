<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="fr_FR">
<context>
    <name>CommandLine</name>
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
    <message>
        <source>Usage : %1 [FICHIER]
        %1 --render SORTIE.wav [--seconds S] [--seamless] [FICHIER]
Palvos construit une onde périodique à partir de ses huit premiers
harmoniques, en dessine deux périodes et la joue en boucle sans fin.

  FICHIER        un fichier de réglage (.palvos) à ouvrir au démarrage
  --render SORTIE.wav [--seconds S] [--seamless] [FICHIER]
                 écrit S secondes (5 par défaut) du son de FICHIER, ou du
                 réglage de départ, dans un fichier WAV, sans fenêtre ;
                 --seamless boucle des périodes entières (aucun saut,
                 quelle que soit la fréquence)
  --lang fr|en   parle français ou anglais, quelle que soit la langue
                 du système
  -h, --help     affiche cette aide et quitte
  --version      affiche la version du programme et quitte

Dans la fenêtre, un clic droit sur le dessin ouvre son menu (Ctrl+O ouvrir,
Ctrl+S enregistrer, Ctrl+E exporter le son, Ctrl+Maj+E l&apos;image, Ctrl+C la
copier).
%2</source>
        <translation>Usage: %1 [FILE]
       %1 --render OUT.wav [--seconds S] [--seamless] [FILE]
Palvos builds a periodic wave out of its first eight harmonics, draws two
periods of it and plays it as an endless loop.

  FILE           a setting file (.palvos) to open at start
  --render OUT.wav [--seconds S] [--seamless] [FILE]
                 write S seconds (default 5) of the sound of FILE, or of
                 the start setting, as a WAV file, without any window;
                 --seamless loops whole periods (no jump at any frequency)
  --lang fr|en   speak French or English, whatever the system&apos;s language
  -h, --help     show this help and exit
  --version      show the program&apos;s version and exit

In the window, a right click on the drawing opens its menu (Ctrl+O open,
Ctrl+S save, Ctrl+E export the sound, Ctrl+Shift+E the picture, Ctrl+C copy it).
%2</translation>
    </message>
    <message>
        <source>parle français ou anglais</source>
        <translation>speak French or English</translation>
    </message>
</context>
<context>
    <name>DrawingArea</name>
    <message>
        <source>Dessin de l&apos;onde</source>
        <translation>Wave plot</translation>
    </message>
    <message>
        <source>Deux périodes de l&apos;onde à %1 Hz ; crête à %2 de la pleine échelle</source>
        <translation>Two periods of the wave at %1 Hz; peak at %2 of full scale</translation>
    </message>
    <message>
        <source> ; saturation</source>
        <translation>; clipping</translation>
    </message>
</context>
<context>
    <name>ExportLegend</name>
    <message>
        <source>F = %1 Hz</source>
        <translation>F = %1 Hz</translation>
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
    <name>MessageText</name>
    <message>
        <source>« %1 »</source>
        <translation>&apos;%1&apos;</translation>
    </message>
</context>
<context>
    <name>ModuleSoundService</name>
    <message>
        <source>il n’exporte pas %1</source>
        <translation>it does not export %1</translation>
    </message>
    <message>
        <source>il n’a pu créer la sortie audio</source>
        <translation>it could not create the sound output</translation>
    </message>
    <message>
        <source>Pas de son : le module audio %1 est absent ou inutilisable (%2).</source>
        <translation>No sound: the sound module %1 is missing or unusable (%2).</translation>
    </message>
</context>
<context>
    <name>PictureFormat</name>
    <message>
        <source>Une image de %1 pixels de large est trop grande : la largeur ne peut dépasser %2 pixels.</source>
        <translation>A picture %1 pixels wide is too large: the width cannot exceed %2 pixels.</translation>
    </message>
    <message>
        <source>Une image de %1 pixels de large est trop petite : il en faut au moins %2.</source>
        <translation>A picture %1 pixels wide is too small: it needs at least %2.</translation>
    </message>
    <message>
        <source>%1 cm à %2 points par pouce font %3 pixels de large : la largeur ne peut dépasser %4 pixels, soit %5 cm.</source>
        <translation>%1 cm at %2 dots per inch makes %3 pixels: the width cannot exceed %4 pixels, which is %5 cm.</translation>
    </message>
    <message>
        <source>%1 cm à %2 points par pouce font moins de %3 pixels : il faut au moins %4 cm.</source>
        <translation>%1 cm at %2 dots per inch makes fewer than %3 pixels: it needs at least %4 cm.</translation>
    </message>
</context>
<context>
    <name>PlatformStart</name>
    <message>
        <source>%1 : Qt n&apos;a aucun module pour la plateforme graphique « %2 » (il a : %3)
</source>
        <translation>%1: Qt has no module for the graphical platform &apos;%2&apos; (it has: %3)
</translation>
    </message>
    <message>
        <source>%1 : Qt n&apos;a aucun module pour la plateforme graphique « %2 » ; installez le paquet qt6-wayland
</source>
        <translation>%1: Qt has no module for the graphical platform &apos;%2&apos;; install the qt6-wayland package
</translation>
    </message>
    <message>
        <source>%1 : la plateforme graphique « %2 » n&apos;a pu ouvrir aucun affichage (%3) ; lancez le programme depuis le bureau
</source>
        <translation>%1: the graphical platform &apos;%2&apos; could not open a display (%3); start the program from the desktop
</translation>
    </message>
    <message>
        <source>%1 : Qt n&apos;a pu ouvrir aucun affichage (%2) ; lancez le programme depuis le bureau
</source>
        <translation>%1: Qt could not open a display (%2); start the program from the desktop
</translation>
    </message>
    <message>
        <source>ni DISPLAY ni WAYLAND_DISPLAY n&apos;est défini</source>
        <translation>neither DISPLAY nor WAYLAND_DISPLAY is set</translation>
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
        <translation>Start Setting</translation>
    </message>
</context>
<context>
    <name>Render</name>
    <message>
        <source>--seconds attend une durée en secondes (par exemple 5 ou 0.3).</source>
        <translation>--seconds takes a duration in seconds (for example 5 or 0.3).</translation>
    </message>
    <message>
        <source>Fichier de sortie manquant. %1</source>
        <translation>Missing output file. %1</translation>
    </message>
    <message>
        <source>Usage : Palvo --render SORTIE.wav [--seconds S] [--seamless] [RÉGLAGE.palvos]</source>
        <translation>Usage: Palvo --render OUT.wav [--seconds S] [--seamless] [SETTING.palvos]</translation>
    </message>
    <message>
        <source>Option inconnue %1. %2</source>
        <translation>Unknown option %1. %2</translation>
    </message>
    <message>
        <source>Argument en trop %1. %2</source>
        <translation>Unexpected argument %1. %2</translation>
    </message>
    <message>
        <source>Durée invalide %1 : de 0.1 à 600 secondes, par pas de 0.1 (par exemple 5 ou 0.3).</source>
        <translation>Invalid duration %1: 0.1 to 600 seconds, in steps of 0.1 (for example 5 or 0.3).</translation>
    </message>
    <message>
        <source>Rendu de %1 : %2 %</source>
        <translation>Rendering %1: %2%</translation>
    </message>
</context>
<context>
    <name>SafeFile</name>
    <message>
        <source>Impossible d&apos;écrire %1 : %2.</source>
        <translation>Cannot write %1: %2.</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier ordinaire</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>le fichier a plusieurs noms (liens physiques) et le remplacer les séparerait ; choisissez un autre nom</source>
        <translation>the file has several names (hard links) and replacing it would split them; choose another name</translation>
    </message>
</context>
<context>
    <name>SettingFile</name>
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
        <source>le fichier dépasse 1 Mio, bien trop pour un réglage</source>
        <translation>the file is over 1 MiB, far too large for a setting</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier ordinaire</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>Impossible de lire %1 : %2.</source>
        <translation>Cannot read %1: %2.</translation>
    </message>
    <message>
        <source>%1 n&apos;est pas un réglage lisible : %2.</source>
        <translation>%1 is not a readable setting: %2.</translation>
    </message>
    <message>
        <source>Impossible d&apos;enregistrer %1 : %2.</source>
        <translation>Cannot save %1: %2.</translation>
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
    <name>TExportJob</name>
    <message>
        <source>Exportation du son…</source>
        <translation>Exporting the sound…</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TFileCommands</name>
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
    <message>
        <source>préréglage « %1 »</source>
        <translation>Preset &apos;%1&apos;</translation>
    </message>
    <message>
        <source>ouverture de « %1 »</source>
        <translation>Open &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Une exportation du son est déjà en cours.</source>
        <translation>A sound export is already under way.</translation>
    </message>
    <message>
        <source>La fiche n&apos;a pas pu être préparée en PDF.</source>
        <translation>The worksheet could not be made into a PDF.</translation>
    </message>
    <message>
        <source>Fiche Palvos</source>
        <translation>Palvos Worksheet</translation>
    </message>
    <message>
        <source>fiche-palvos.pdf</source>
        <translation>palvos-worksheet.pdf</translation>
    </message>
    <message>
        <source>Imprimer une fiche</source>
        <translation>Print Worksheet</translation>
    </message>
    <message>
        <source>L&apos;imprimante « %1 » n&apos;a pas accepté la fiche.</source>
        <translation>The printer “%1” did not accept the worksheet.</translation>
    </message>
</context>
<context>
    <name>THelpWindow</name>
    <message>
        <source>Aide de Palvos</source>
        <translation>Palvos Help</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Palvos&lt;/h2&gt;&lt;p&gt;Palvos compose une onde périodique à partir des huit premiers harmoniques d&apos;une fréquence fondamentale F, la dessine et la fait entendre.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Palvos&lt;/h2&gt;&lt;p&gt;Palvos builds a periodic wave out of the first eight harmonics of a fundamental frequency F, draws it and lets you hear it.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Ce que montre la fenêtre&lt;/h3&gt;&lt;p&gt;La zone de dessin, à gauche, montre deux périodes de l&apos;onde : l&apos;axe horizontal rouge est le zéro, l&apos;axe vertical rouge le milieu. À droite, le panneau porte les réglages.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;What the window shows&lt;/h3&gt;&lt;p&gt;The drawing area on the left shows two periods of the wave: the red horizontal axis marks zero and the red vertical axis marks the middle. On the right, the panel holds the settings.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Les réglages&lt;/h3&gt;&lt;ul&gt;&lt;li&gt;&lt;b&gt;Amplitude Sin(N x F)&lt;/b&gt; : huit curseurs, un par harmonique de F à 8F, règlent l&apos;amplitude du sinus, de 0 (en bas) à 2 (en haut), par pas de 0,02.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Amplitude Cos(N x F)&lt;/b&gt; : huit curseurs règlent de même l&apos;amplitude du cosinus.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Freq.&lt;/b&gt; : la fréquence fondamentale, de 20 à 20 000 Hz, tapée au clavier ou changée par les flèches.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Entendre&lt;/b&gt; : cochée, l&apos;onde est jouée en boucle de 0,1 s et suit chaque changement à l&apos;instant.&lt;/li&gt;&lt;/ul&gt;</source>
        <translation>&lt;h3&gt;The settings&lt;/h3&gt;&lt;ul&gt;&lt;li&gt;&lt;b&gt;Sine amplitude (N × F)&lt;/b&gt;: eight sliders, one for each harmonic from F to 8F, set the amplitude of the sine, from 0 (bottom) to 2 (top), in steps of 0.02.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Cosine amplitude (N × F)&lt;/b&gt;: eight sliders set the amplitude of the cosine in the same way.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Freq.&lt;/b&gt;: the fundamental frequency, from 20 to 20,000 Hz, typed in or changed with the arrows.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Listen&lt;/b&gt;: when checked, the wave plays as a 0.1 s loop and follows every change at once.&lt;/li&gt;&lt;/ul&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Les mémoires&lt;/h3&gt;&lt;p&gt;La rangée « Mémorise réglages » garde le réglage en cours dans l&apos;une des dix mémoires 0 à 9 ; son bouton reste enfoncé tant que la mémoire est pleine. Un second clic sur un bouton enfoncé &lt;b&gt;vide la mémoire&lt;/b&gt; ; Ctrl+Z la rend. La rangée « Retrouve réglages » ramène le réglage d&apos;une mémoire pleine ; une mémoire vide ne fait rien.&lt;/p&gt;&lt;p&gt;La séance (le réglage et les dix mémoires) est gardée en quittant ; « Fichier &amp;gt; Rouvrir la dernière séance » la ramène.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;The memories&lt;/h3&gt;&lt;p&gt;The “Store” row keeps the current setting in one of the ten memories 0 to 9; its button stays down as long as the memory is full. A second click on a button that is down &lt;b&gt;empties the memory&lt;/b&gt;; Ctrl+Z brings it back. The “Recall” row brings back the setting of a full memory; an empty memory does nothing.&lt;/p&gt;&lt;p&gt;The session (the setting and the ten memories) is kept when you quit; “File &amp;gt; Reopen Last Session” brings it back.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Les touches&lt;/h3&gt;&lt;ul&gt;&lt;li&gt;Tab passe d&apos;un réglage au suivant ; les flèches, Page haut et Page bas déplacent le curseur qui a le focus.&lt;/li&gt;&lt;li&gt;Ctrl+Z annule le dernier pas, Ctrl+Maj+Z ou Ctrl+Y le rétablit.&lt;/li&gt;&lt;li&gt;Ctrl+O ouvre un réglage, Ctrl+S l&apos;enregistre, Ctrl+Maj+S l&apos;enregistre sous un autre nom, Ctrl+E exporte le son, Ctrl+Maj+E l&apos;image, Ctrl+C copie l&apos;image (hors de la case de fréquence), Ctrl+T montre les valeurs, F1 cette aide, Ctrl+Q quitte.&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;%1&lt;/p&gt;</source>
        <translation>&lt;h3&gt;The keys&lt;/h3&gt;&lt;ul&gt;&lt;li&gt;Tab moves from one setting to the next; the arrows, Page Up and Page Down move the slider that has the focus.&lt;/li&gt;&lt;li&gt;Ctrl+Z undoes the last step, Ctrl+Shift+Z or Ctrl+Y redoes it.&lt;/li&gt;&lt;li&gt;Ctrl+O opens a setting, Ctrl+S saves it, Ctrl+Shift+S saves it under another name, Ctrl+E exports the sound, Ctrl+Shift+E the picture, Ctrl+C copies the picture (outside the frequency box), Ctrl+T shows the values, F1 this help, Ctrl+Q quits.&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;%1&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Fichiers de réglage&lt;/h3&gt;&lt;p&gt;« Fichier &amp;gt; Ouvrir un réglage… » et « Enregistrer le réglage » lisent et écrivent des fichiers &lt;tt&gt;.palvos&lt;/tt&gt; qui gardent le réglage et les dix mémoires. Un fichier illisible donne un message et ne change rien ; un enregistrement manqué laisse l&apos;ancien fichier entier. Les « Préréglages » donnent des formes classiques (carré, dent de scie, triangle…).&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Setting files&lt;/h3&gt;&lt;p&gt;“File &amp;gt; Open Setting…” and “Save Setting” read and write &lt;tt&gt;.palvos&lt;/tt&gt; files, which keep the setting and the ten memories. A file that cannot be read gives a message and changes nothing; a save that fails leaves the old file intact. The “Presets” give classic shapes (square, sawtooth, triangle…).&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Export&lt;/h3&gt;&lt;p&gt;« Exporter le son (WAV)… » écrit la boucle répétée pendant la durée choisie (WAV 16 bits mono à 44 100 Hz). « Exporter l&apos;image… » écrit la zone de dessin en PNG ou en SVG, selon l&apos;extension tapée ; « Légende sous l&apos;image exportée » y ajoute la fréquence et les amplitudes non nulles. « Copier l&apos;image » la met dans le presse-papiers.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Export&lt;/h3&gt;&lt;p&gt;“Export Sound (WAV)…” writes the loop repeated for the chosen duration (16-bit mono WAV at 44,100 Hz). “Export Picture…” writes the drawing area as PNG or SVG, by the extension you type; “Caption on Exported Picture” adds the frequency and the amplitudes that are not zero. “Copy Picture” puts it on the clipboard.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Les avertissements&lt;/h3&gt;&lt;ul&gt;&lt;li&gt;Quand la somme dépasse la pleine échelle, une marque rouge « Saturation » et des lignes pointillées apparaissent : le son entendu est écrêté.&lt;/li&gt;&lt;li&gt;Un harmonique au-dessus de 22 050 Hz se replie : sa légende change de couleur et son info-bulle le dit.&lt;/li&gt;&lt;li&gt;Une fréquence hors de la grille de 10 Hz ne boucle pas sans raccord : l&apos;info-bulle de la case de fréquence le dit ; « Boucle sans saut » y remédie.&lt;/li&gt;&lt;/ul&gt;</source>
        <translation>&lt;h3&gt;The warnings&lt;/h3&gt;&lt;ul&gt;&lt;li&gt;When the sum goes beyond full scale, a red “Clipping” mark and dotted lines appear: the sound you hear is clipped.&lt;/li&gt;&lt;li&gt;A harmonic above 22,050 Hz folds back (aliasing): its label changes colour and its tooltip says so.&lt;/li&gt;&lt;li&gt;A frequency off the 10 Hz grid does not loop without a seam: the frequency box&apos;s tooltip says so, and “Seamless Loop” fixes it.&lt;/li&gt;&lt;/ul&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;L&apos;affichage&lt;/h3&gt;&lt;p&gt;Le menu « Affichage » ajoute des vues, toutes éteintes au départ et gardées d&apos;une séance à l&apos;autre :&lt;/p&gt;&lt;ul&gt;&lt;li&gt;&lt;b&gt;Graduations&lt;/b&gt; : le temps le long de l&apos;axe horizontal (en ms ou en µs, avec T et 2T) et l&apos;amplitude le long de l&apos;axe vertical, en fraction de la pleine échelle.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Courbe vers le haut&lt;/b&gt; : une somme positive est dessinée au-dessus de l&apos;axe, comme dans les manuels.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Harmoniques séparées&lt;/b&gt; : chaque harmonique non nul en trait fin de sa couleur, sous la somme, avec sa légende (« 3F »).&lt;/li&gt;&lt;li&gt;&lt;b&gt;Spectre&lt;/b&gt; : une fenêtre à part montre l&apos;amplitude et la phase de chaque harmonique.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Boucle sans saut&lt;/b&gt; : la boucle tient un nombre entier de périodes, pour que le son ne saute pas à la jointure, quelle que soit la fréquence ; l&apos;export du son la suit.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Plein écran&lt;/b&gt; (F11) : pour un projecteur, la zone de dessin prend l&apos;écran.&lt;/li&gt;&lt;/ul&gt;</source>
        <translation>&lt;h3&gt;The view&lt;/h3&gt;&lt;p&gt;The “View” menu adds views, all off at first and kept from one session to the next:&lt;/p&gt;&lt;ul&gt;&lt;li&gt;&lt;b&gt;Axis Scales&lt;/b&gt;: time along the horizontal axis (in ms or µs, with T and 2T marked) and amplitude along the vertical axis, as a fraction of full scale.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Positive Up&lt;/b&gt;: a positive sum is drawn above the axis, as in textbooks.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Separate Harmonics&lt;/b&gt;: each non-zero harmonic as a thin line in its own colour, under the sum, with its label (“3F”).&lt;/li&gt;&lt;li&gt;&lt;b&gt;Spectrum&lt;/b&gt;: a window of its own shows the amplitude and phase of each harmonic.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Seamless Loop&lt;/b&gt;: the loop holds a whole number of periods, so that the sound does not jump at the seam, whatever the frequency; the sound export follows it.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Full Screen&lt;/b&gt; (F11): for a projector, the drawing area takes the screen.&lt;/li&gt;&lt;/ul&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;En ligne de commande&lt;/h3&gt;&lt;p&gt;&lt;tt&gt;Palvo FICHIER&lt;/tt&gt; ouvre un réglage au départ. &lt;tt&gt;Palvo --render SORTIE.wav [--seconds S] [--seamless] [FICHIER]&lt;/tt&gt; écrit le son sans fenêtre ni serveur de son, &lt;tt&gt;--seamless&lt;/tt&gt; en boucle sans saut. &lt;tt&gt;Palvo --lang en&lt;/tt&gt; (ou &lt;tt&gt;fr&lt;/tt&gt;) choisit la langue. &lt;tt&gt;Palvo --help&lt;/tt&gt; résume l&apos;usage.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;On the command line&lt;/h3&gt;&lt;p&gt;&lt;tt&gt;Palvo FILE&lt;/tt&gt; opens a setting at start. &lt;tt&gt;Palvo --render OUT.wav [--seconds S] [--seamless] [FILE]&lt;/tt&gt; writes the sound with no window and no sound server, &lt;tt&gt;--seamless&lt;/tt&gt; as a seamless loop. &lt;tt&gt;Palvo --lang fr&lt;/tt&gt; (or &lt;tt&gt;en&lt;/tt&gt;) chooses the language. &lt;tt&gt;Palvo --help&lt;/tt&gt; sums up the usage.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Avant le fichier, « Exporter l&apos;image… » demande la taille de l&apos;image : celle de l&apos;écran, une largeur en pixels (4000 au plus) ou en centimètres à 300 points par pouce, et si elle est pour l&apos;impression (fond blanc, courbe noire, axes gris). « Imprimer une fiche… » (Ctrl+P) imprime, ou écrit en PDF, une page A4 : la courbe telle qu&apos;elle est dessinée, le tableau des amplitudes avec A et φ de chaque harmonique, le spectre, la fréquence et la légende.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Before the file, “Export Picture…” asks for the picture’s size: the screen’s, a width in pixels (4000 at most) or in centimetres at 300 dots per inch, and whether it is for print (white background, black curve, grey axes). “Print Worksheet…” (Ctrl+P) prints one A4 page, or writes it as a PDF: the curve as it is drawn, the table of amplitudes with each harmonic’s A and φ, the spectrum, the frequency and the legend.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>TMainMenu</name>
    <message>
        <source>&amp;Fichier</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>É&amp;dition</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Préréglages</source>
        <translation>&amp;Presets</translation>
    </message>
    <message>
        <source>&amp;Aide</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Aide de Palvos</source>
        <translation>Palvos Help</translation>
    </message>
    <message>
        <source>À propos de Palvos</source>
        <translation>About Palvos</translation>
    </message>
    <message>
        <source>Réglages récents</source>
        <translation>Recent Settings</translation>
    </message>
    <message>
        <source>Rouvrir la dernière séance</source>
        <translation>Reopen Last Session</translation>
    </message>
    <message>
        <source>Enregistrer le réglage</source>
        <translation>Save Setting</translation>
    </message>
    <message>
        <source>Enregistrer le réglage sous…</source>
        <translation>Save Setting As…</translation>
    </message>
    <message>
        <source>Légende sous l&apos;image exportée</source>
        <translation>Caption on Exported Picture</translation>
    </message>
    <message>
        <source>Quitter</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Rétablir</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Annuler : %1</source>
        <translation>Undo %1</translation>
    </message>
    <message>
        <source>Rétablir : %1</source>
        <translation>Redo %1</translation>
    </message>
    <message>
        <source>Valeurs des amplitudes…</source>
        <translation>Amplitude Values…</translation>
    </message>
    <message>
        <source>Palvos %1

Compose une onde de huit harmoniques, la dessine et la fait entendre.

Licence : GNU General Public License, version 3 ou ultérieure.</source>
        <translation>Palvos %1

Builds a wave out of eight harmonics, draws it and lets you hear it.

License: GNU General Public License, version 3 or later.</translation>
    </message>
    <message>
        <source>Imprimer une fiche…</source>
        <translation>Print Worksheet…</translation>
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
        <translation>Sine amplitude (N × F)</translation>
    </message>
    <message>
        <source>Amplitude Cos(N x F)</source>
        <translation>Cosine amplitude (N × F)</translation>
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
        <translation>Store:</translation>
    </message>
    <message>
        <source>Retrouve réglages :</source>
        <translation>Recall:</translation>
    </message>
    <message>
        <source>Mémorise %1</source>
        <translation>Store %1</translation>
    </message>
    <message>
        <source>Retrouve %1</source>
        <translation>Recall %1</translation>
    </message>
    <message>
        <source>fréquence</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>mémoire %1 remplie</source>
        <translation>Store in Memory %1</translation>
    </message>
    <message>
        <source>mémoire %1 vidée</source>
        <translation>Empty Memory %1</translation>
    </message>
    <message>
        <source>mémoire %1 rappelée</source>
        <translation>Recall Memory %1</translation>
    </message>
</context>
<context>
    <name>TPictureDialog</name>
    <message>
        <source>Taille de l&apos;image</source>
        <translation>Picture Size</translation>
    </message>
    <message>
        <source>Taille de l&apos;écran (%1 × %2 pixels)</source>
        <translation>Screen size (%1 × %2 pixels)</translation>
    </message>
    <message>
        <source>Largeur en pixels :</source>
        <translation>Width in pixels:</translation>
    </message>
    <message>
        <source> px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>Au plus %1 pixels</source>
        <translation>At most %1 pixels</translation>
    </message>
    <message>
        <source> cm</source>
        <translation> cm</translation>
    </message>
    <message>
        <source>Pour l&apos;impression : fond blanc, courbe noire, axes gris</source>
        <translation>For print: white background, black curve, grey axes</translation>
    </message>
    <message>
        <source>%1 × %2 pixels</source>
        <translation>%1 × %2 pixels</translation>
    </message>
    <message>
        <source>Largeur en centimètres, à %1 points par pouce :</source>
        <translation>Width in centimetres, at %1 dots per inch:</translation>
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
    <name>TSeamNotice</name>
    <message>
        <source>La boucle saute 10 fois par seconde à %1 Hz</source>
        <translation>The loop jumps 10 times a second at %1 Hz</translation>
    </message>
</context>
<context>
    <name>TSessionKeeper</name>
    <message>
        <source>le dossier « %1 » ne peut pas être créé</source>
        <translation>the folder &apos;%1&apos; cannot be created</translation>
    </message>
    <message>
        <source>La séance ne peut pas être gardée pour la prochaine fois : %1</source>
        <translation>The session cannot be kept for next time: %1</translation>
    </message>
    <message>
        <source>Aucune séance n&apos;a encore été gardée.</source>
        <translation>No session has been kept yet.</translation>
    </message>
    <message>
        <source>dernière séance rouverte</source>
        <translation>Reopen Last Session</translation>
    </message>
</context>
<context>
    <name>TSessionOffer</name>
    <message>
        <source>Dernière séance</source>
        <translation>Last session</translation>
    </message>
    <message>
        <source>Reprendre la dernière séance</source>
        <translation>Resume the last session</translation>
    </message>
    <message>
        <source>Ignorer</source>
        <translation>Dismiss</translation>
    </message>
    <message>
        <source>La dernière séance est gardée : %1 Hz.</source>
        <translation>The last session was kept: %1 Hz.</translation>
    </message>
    <message>
        <source>La dernière séance est gardée : %1 Hz, une mémoire pleine.</source>
        <translation>The last session was kept: %1 Hz, one full memory.</translation>
    </message>
    <message>
        <source>La dernière séance est gardée : %1 Hz, %2 mémoires pleines.</source>
        <translation>The last session was kept: %1 Hz, %2 full memories.</translation>
    </message>
</context>
<context>
    <name>TSpectrumView</name>
    <message>
        <source>Spectre</source>
        <translation>Spectrum</translation>
    </message>
    <message>
        <source>Spectre des harmoniques</source>
        <translation>Spectrum of the harmonics</translation>
    </message>
    <message>
        <source>F</source>
        <translation>F</translation>
    </message>
    <message>
        <source>%1F</source>
        <translation>%1F</translation>
    </message>
    <message>
        <source>%1 Hz</source>
        <translation>%1 Hz</translation>
    </message>
    <message>
        <source>%1°</source>
        <translation>%1°</translation>
    </message>
    <message>
        <source>Harmonique %1</source>
        <translation>Harmonic %1</translation>
    </message>
    <message>
        <source>%1 Hz, amplitude %2, sans phase</source>
        <translation>%1 Hz, amplitude %2, no phase</translation>
    </message>
    <message>
        <source>%1 Hz, amplitude %2, phase %3°</source>
        <translation>%1 Hz, amplitude %2, phase %3°</translation>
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
    <name>TTrackBar</name>
    <message>
        <source>%1 : %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>TValuesWindow</name>
    <message>
        <source>Valeurs des amplitudes</source>
        <translation>Amplitude Values</translation>
    </message>
    <message>
        <source>Harmonique</source>
        <translation>Harmonic</translation>
    </message>
    <message>
        <source>Fréquence</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Sinus</source>
        <translation>Sine</translation>
    </message>
    <message>
        <source>Cosinus</source>
        <translation>Cosine</translation>
    </message>
    <message>
        <source>Amplitude</source>
        <translation>Amplitude</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>Phase</translation>
    </message>
    <message>
        <source>Harmonique %1</source>
        <translation>Harmonic %1</translation>
    </message>
    <message>
        <source>Fréquence %1</source>
        <translation>Frequency %1</translation>
    </message>
    <message>
        <source>Sinus %1</source>
        <translation>Sine %1</translation>
    </message>
    <message>
        <source>Cosinus %1</source>
        <translation>Cosine %1</translation>
    </message>
    <message>
        <source>Amplitude %1</source>
        <translation>Amplitude %1</translation>
    </message>
    <message>
        <source>Phase %1</source>
        <translation>Phase %1</translation>
    </message>
    <message>
        <source>%1 Hz</source>
        <translation>%1 Hz</translation>
    </message>
    <message>
        <source>%1°</source>
        <translation>%1°</translation>
    </message>
    <message>
        <source>%1 n&apos;est pas un nombre : %2 reste à %3.</source>
        <translation>%1 is not a number: %2 stays at %3.</translation>
    </message>
    <message>
        <source>%1 n&apos;est pas entre %2 et %3 : %4 reste à %5.</source>
        <translation>%1 is not between %2 and %3: %4 stays at %5.</translation>
    </message>
</context>
<context>
    <name>TViewControl</name>
    <message>
        <source>Graduations</source>
        <translation>Axis Scales</translation>
    </message>
    <message>
        <source>Courbe vers le haut</source>
        <translation>Positive Up</translation>
    </message>
    <message>
        <source>Harmoniques séparées</source>
        <translation>Separate Harmonics</translation>
    </message>
    <message>
        <source>Spectre</source>
        <translation>Spectrum</translation>
    </message>
    <message>
        <source>Boucle sans saut</source>
        <translation>Seamless Loop</translation>
    </message>
    <message>
        <source>La boucle tient un nombre entier de périodes : pas de saut à la jointure, quelle que soit la fréquence</source>
        <translation>The loop holds a whole number of periods: no jump at the seam, whatever the frequency</translation>
    </message>
    <message>
        <source>Plein écran</source>
        <translation>Full Screen</translation>
    </message>
    <message>
        <source>Affic&amp;hage</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Vue de cours</source>
        <translation>Lesson View</translation>
    </message>
    <message>
        <source>Graduations, courbe vers le haut, harmoniques séparées et boucle sans saut</source>
        <translation>Axis Scales, Positive Up, Separate Harmonics and Seamless Loop</translation>
    </message>
    <message>
        <source>Vue d&apos;origine</source>
        <translation>Original View</translation>
    </message>
    <message>
        <source>Toutes les vues éteintes : le dessin et la boucle d&apos;origine</source>
        <translation>Every view off: the original drawing and loop</translation>
    </message>
    <message>
        <source>boucle sans saut</source>
        <translation>Seamless Loop</translation>
    </message>
</context>
<context>
    <name>TWarningDisplay</name>
    <message>
        <source>« Boucle sans saut » (menu Affichage) la raccorde sans saut.</source>
        <translation>“Seamless Loop” (View menu) joins it without a jump.</translation>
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
    <message>
        <source>%1 %2</source>
        <extracomment>Digits grouped by thousands: %1 the digits before, %2 the next three.</extracomment>
        <translation>%1,%2</translation>
    </message>
</context>
<context>
    <name>WaveFile</name>
    <message>
        <source>exportation annulée</source>
        <translation>export cancelled</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire %1 : durée hors limites.</source>
        <translation>Cannot write %1: duration out of range.</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire %1 : %2.</source>
        <translation>Cannot write %1: %2.</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire %1 : la durée doit aller de 0,1 s à 10 minutes par pas de 0,1 s.</source>
        <translation>Cannot write %1: the duration must be 0.1 s to 10 minutes in steps of 0.1 s.</translation>
    </message>
</context>
<context>
    <name>WorkSheet</name>
    <message>
        <source>F</source>
        <translation>F</translation>
    </message>
    <message>
        <source>%1F</source>
        <translation>%1F</translation>
    </message>
    <message>
        <source>Harmonique</source>
        <translation>Harmonic</translation>
    </message>
    <message>
        <source>Fréquence</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Sinus</source>
        <translation>Sine</translation>
    </message>
    <message>
        <source>Cosinus</source>
        <translation>Cosine</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>φ</source>
        <translation>φ</translation>
    </message>
    <message>
        <source>%1 Hz</source>
        <translation>%1 Hz</translation>
    </message>
    <message>
        <source>%1°</source>
        <translation>%1°</translation>
    </message>
    <message>
        <source>A : amplitude du terme A·sin(nθ + φ) ; φ : sa phase, depuis l&apos;axe des sinus.</source>
        <translation>A: the amplitude of the term A·sin(nθ + φ); φ: its phase, from the sine axis.</translation>
    </message>
    <message>
        <source>Palvos : une onde et ses harmoniques</source>
        <translation>Palvos: a wave and its harmonics</translation>
    </message>
    <message>
        <source>Fréquence fondamentale : %1 Hz</source>
        <translation>Fundamental frequency: %1 Hz</translation>
    </message>
    <message>
        <source>Spectre</source>
        <translation>Spectrum</translation>
    </message>
    <message>
        <source>Fiche Palvos</source>
        <translation>Palvos Worksheet</translation>
    </message>
</context>
</TS>
